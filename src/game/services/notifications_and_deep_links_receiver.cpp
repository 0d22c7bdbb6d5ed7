/*
 * Turns incoming links and notification taps into a place to open, a bonus to unlock or an
 * analytics report. Install hooks up the sources, Parse splits a link into a parameter map, and
 * OnOpenWithUrl picks the action by the "host" entry. Navigating hosts first record an EntryPoint
 * and then try to go there; on the start scene the library, meta and ops openers move nothing and
 * leave that record to the start. The link kind kept for analytics is set to a general value first
 * and narrowed once the opener knows the scene. Bonus links run as a coroutine that waits for the
 * catalogue before it changes the stored lists.
 */
#include "game/services/notifications_and_deep_links_receiver.h"

#include <algorithm>

#include "base/clock.h"
#include "base/json.h"
#include "base/log.h"
#include "base/strings.h"
#include "engine/native/native_bridge.h"
#include "engine/platform/application.h"
#include "engine/scene/component.h"
#include "engine/scene/sole.h"
#include "engine/scene/world.h"
#include "engine/tasks/waits.h"
#include "game/catalogue/data_manager.h"
#include "game/catalogue/records/image_kinds.h"
#include "game/catalogue/records/images_info.h"
#include "game/core/app_data/app_data_keys.h"
#include "game/core/main_manager.h"
#include "game/core/scene_names.h"
#include "game/economy/meta_game_service.h"
#include "game/liveops/event_manager.h"
#include "game/liveops/ops_core.h"
#include "game/menu/main_menu.h"
#include "game/saves/cloud_manager.h"
#include "game/services/analytics_manager.h"
#include "game/services/zen_desk_manager.h"
#include "game/ui/window_manager.h"

namespace dotloom {
namespace {

using Receiver = NotificationsAndDeepLinksReceiver;
using DeepLinkType = AnalyticsManager::DeepLinkType;

constexpr char kReceiverName[] = "NotificationsAndDeepLinksReceiver";
constexpr std::string_view kSchemeEnd = "://";
constexpr size_t kExpiryLength = 8;  // yyyyMMdd
// Marks an entry of the opened bonuses as a single picture of a pack, so that it differs from the
// entry for the whole pack.
constexpr char kOnePictureMark = '#';

// Runs the bonus routines; lives as long as the program.
class DeepLinkHost : public Component {};
DOTLOOM_COMPONENT(DeepLinkHost)

Handle<DeepLinkHost> Host() { return Sole<DeepLinkHost>::Get(); }

// What the last link chose holds for the run it came in; a reset world starts the next run as no link asked.
[[maybe_unused]] const bool kResetsWithWorld = ResetWithWorld([] {
  NotificationsAndDeepLinksReceiver::EntryPoint = EntryPoint::Default;
  NotificationsAndDeepLinksReceiver::LastDeeplinkData.clear();
});

void SetKind(DeepLinkType kind) { AnalyticsManager::Instance().LastInfo.DeepLink = kind; }

// Null without a window manager, or when that has no menu to give; callers have to test it.
Handle<MainMenu> Menu() {
  const Handle<WindowManager> windows = WindowManager::Instance();
  return windows ? windows->GetMainMenu() : Handle<MainMenu>();
}

// The library routine of the main manager, from a scene other than the menu.
void StartLibraryFrom(const std::string& scene, MainMenuPage page) {
  const Handle<MainManager> main = MainManager::Instance();
  if (!main) return;
  main->StartLibrary(page,
                     {.fromGameScene = scenes::IsColoring(scene), .fromMetaGameScene = scene == scenes::kMetaGame});
}

bool HasControlCharacter(std::string_view text) {
  // Bytes are taken as unsigned: as signed chars, the bytes of UTF-8 letters from 0x80 up would be
  // negative and pass for control characters.
  return std::ranges::any_of(text, [](unsigned char c) { return c < 0x20 || c == 0x7F; });
}

bool CatalogueLoaded() { return DataManager::Instance().GetLoadedImages() != nullptr; }

// The receiver's reading of a notification's payload: an object with "day" reports its opening.
void ReportLocalOpening(const Json& payload) {
  if (!payload.is_object() || !payload.contains("day")) return;
  const int day = RequireAs<int>(payload["day"]);
  const int text = payload.contains("text") ? RequireAs<int>(payload["text"]) : 0;
  AnalyticsManager::Instance().TrackLocalNotificationByDay(day, text);
}

}  // namespace

void Receiver::Install() {
  // An existing host means the listeners are in place; adding them again would handle each link
  // twice.
  if (Host()) return;
  const Handle<DeepLinkHost> host = Sole<DeepLinkHost>::GetOrMake({.nodeName = kReceiverName});
  Application::LinkReceived().Add(host.Get(), [](const std::string& link) { OnOpenWithUrl(link); });
  // The device addresses this object by name, with the method and its one text.
  NativeBridge::Messages(kReceiverName).Add(host.Get(), [](const std::string& method, const std::string& text) {
    // Only these three names are answered; a message with another method name is passed over.
    static const std::map<std::string, void (*)(const std::string&), std::less<>> methods = {
        {"OnOpenWithUrl", &OnOpenWithUrl},
        {"OnOpenLocalNotification", &OnOpenLocalNotification},
        {"OnOpenPushNotification", &OnOpenPushNotification},
    };
    if (const auto found = methods.find(method); found != methods.end()) found->second(text);
  });
  // The link the program was started with arrives while the start scene shows, as on a phone.
  if (const std::string& link = Application::Settings().launchLink; !link.empty()) OnOpenWithUrl(link);
}

std::optional<DeeplinkData> Receiver::Parse(const std::string& link) {
  if (link.empty()) return std::nullopt;
  const size_t schemeEnd = link.find(kSchemeEnd);
  if (schemeEnd == std::string::npos || schemeEnd == 0) return std::nullopt;
  const std::string_view rest = std::string_view(link).substr(schemeEnd + kSchemeEnd.size());
  const size_t hostEnd = rest.find_first_of("/?#");
  DeeplinkData data{{"host", std::string(rest.substr(0, hostEnd))}};
  const size_t queryStart = rest.find('?');
  if (queryStart == std::string_view::npos) return data;
  std::string query(rest.substr(queryStart));
  std::erase(query, '?');
  if (const size_t fragment = query.find('#'); fragment != std::string::npos) query.resize(fragment);
  for (const std::string& piece : Split(query, '&')) {
    // Empty pieces, as in "a=1&&b=2" or after a trailing &, are allowed; a piece without = refuses
    // the whole link.
    if (piece.empty()) continue;
    const size_t equals = piece.find('=');
    if (equals == std::string::npos) return std::nullopt;
    // Values stay as the link gives them, percent signs and all.
    if (!data.emplace(piece.substr(0, equals), piece.substr(equals + 1)).second) return std::nullopt;
  }
  return data;
}

void Receiver::OnOpenWithUrl(const std::string& link) {
  const std::optional<DeeplinkData> parsed = Parse(link);
  if (!parsed) {
    Log::Info("An unreadable link is ignored");
    return;
  }
  // Kept for any link that parses, also when none of the hosts below matches.
  LastDeeplinkData = *parsed;
  SetKind(DeepLinkType::ColdOrHot);
  const std::string& host = parsed->at("host");
  if (host == "new") {
    EntryPoint = EntryPoint::Library;
    TryOpenLibrary();
  } else if (host == "meta") {
    EntryPoint = EntryPoint::Meta;
    TryOpenMeta();
  } else if (host == "themedevent") {
    EntryPoint = EntryPoint::Liveops;
    TryOpenEvent();
  } else if (host == "liveops") {
    EntryPoint = EntryPoint::MetaOrLiveops;
    // The meta game has precedence; the event is tried only when the meta game can't be opened.
    if (!TryOpenMeta()) TryOpenEvent();
  } else if (host == "preparation") {
    EntryPoint = EntryPoint::Ops;
    const auto id = parsed->find("eventId");
    TryOpenOps(id == parsed->end() ? std::nullopt : std::optional(id->second));
  } else if (host == "bonus" || host == "bonus_image") {
    if (Host()) {
      Host()->StartRoutine(GetBonus(*parsed));
    } else {
      Log::Warning("A bonus link came before the game could take it");
    }
  } else if (host == "main") {
    const auto type = parsed->find("localType");
    if (type == parsed->end()) return;
    // Parse leaves escapes alone, so the three that the JSON needs are undone here:
    // %7B%22day%22:1%7D becomes {"day":1}, which reports day 1 with text 0. Other escapes stay as
    // they are.
    const std::string text = ReplaceAll(ReplaceAll(ReplaceAll(type->second, "%22", "\""), "%7B", "{"), "%7D", "}");
    try {
      ReportLocalOpening(ParseJson(text));
    } catch (const std::exception&) {
      // A payload that does not read reports nothing.
    }
  }
}

void Receiver::OnOpenLocalNotification(const std::string& payload) {
  try {
    ReportLocalOpening(ParseJson(payload));
  } catch (const std::exception&) {
    // "null", and anything else that is no object with a day, is ignored.
  }
}

void Receiver::OnOpenPushNotification(const std::string& payload) {
  // The opening is counted even when the payload is empty and there is no ticket to open.
  AnalyticsManager::Instance().PushOpened();
  if (payload.empty()) return;
  if (IZenDeskWrapper* desk = ZenDeskManager::Instance()) desk->WaitInitializingAndOpenTicket(payload);
}

bool Receiver::TryOpenLibrary() {
  const std::string scene = World::ActiveSceneName();
  // Taken without moving: the caller has already set EntryPoint, which the start reads.
  if (scene == scenes::kStart) return true;
  if (scene == scenes::kMenu) {
    const Handle<MainMenu> menu = Menu();
    if (!menu) return false;
    SetKind(DeepLinkType::Hot);
    if (menu->IsLibraryPage()) {
      // The link changed nothing for a player already on the library page, so it does not count as
      // having opened it.
      SetKind(DeepLinkType::None);
    } else {
      menu->LibraryButtonClick();
    }
    return true;
  }
  StartLibraryFrom(scene, MainMenuPage::Library);
  return true;
}

bool Receiver::TryOpenMeta() {
  // An active meta game passes at once. Otherwise it has to be initialized and let itself be
  // activated here; if not, the answer is false, which sends a "liveops" link on to the event.
  if (!MetaGameService::IsMetaGameActive() &&
      (!MetaGameService::Initialized() || !MetaGameService::TryActivateMeta(false, false))) {
    return false;
  }
  const std::string scene = World::ActiveSceneName();
  if (scene == scenes::kStart) return true;
  if (scene == scenes::kMetaGame) {
    SetKind(DeepLinkType::None);
    return true;
  }
  SetKind(DeepLinkType::Hot);
  AnalyticsManager::Instance().MetaGameOpened("deeplink_meta");
  if (const Handle<MainManager> main = MainManager::Instance()) main->StartMetaGame();
  return true;
}

bool Receiver::TryOpenEvent() {
  const EventManager& event = EventManager::Instance();
  if (!event.IsInit() || event.State() != EventState::Active) return false;
  const std::string scene = World::ActiveSceneName();
  if (scene == scenes::kMenu) {
    const Handle<MainMenu> menu = Menu();
    if (!menu) return false;
    SetKind(DeepLinkType::Hot);
    // From another menu page the library is brought up first, and the event is opened from there.
    if (!menu->IsLibraryPage()) menu->LibraryButtonClick();
    menu->SetButtonsBlocked(false);
    if (menu->MenuPage() == MainMenuPage::Event) {
      SetKind(DeepLinkType::None);
    } else {
      menu->OnEventStartOpenHandler();
    }
    return true;
  }
  SetKind(DeepLinkType::Hot);
  StartLibraryFrom(scene, MainMenuPage::Event);
  return true;
}

bool Receiver::TryOpenOps(const std::optional<std::string>& eventId) {
  if (World::IsActiveScene(scenes::kStart)) return true;
  const Handle<MainManager> main = MainManager::Instance();
  const Handle<OpsCore> core = main ? main->GetOpsCore() : Handle<OpsCore>();
  // Without a main manager or ops core the request is refused; otherwise the answer is the core's
  // own.
  return core && core->TryOpenOpsWindow(eventId, true);
}

bool Receiver::ReadExpiry(const DeeplinkData& data, std::optional<DateTime>& expiry) {
  expiry.reset();
  const auto found = data.find("exp_date");
  if (found == data.end()) return true;
  const std::string& text = found->second;
  // Eight digits make at most 99999999, which fits an int, so the stoi below can neither overflow
  // nor meet a stray character. A shorter text, a sign or a space makes the link malformed.
  if (text.size() != kExpiryLength || !std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; })) {
    return false;
  }
  expiry = DateTime::FromDayNumber(std::stoi(text));
  return expiry.has_value();
}

// The parameters are taken by value because the routine outlives the caller's map: it may wait
// many frames for the catalogue, and its iterators point into this copy.
Task<> Receiver::GetBonus(DeeplinkData data) {
  const auto packParameter = data.find("pack");
  if (packParameter == data.end()) co_return;
  std::string pack = packParameter->second;
  // The pack becomes an item of a stored list, whose items are kept one a line.
  if (pack.empty() || HasControlCharacter(pack)) co_return;
  std::optional<DateTime> expiry;
  if (!ReadExpiry(data, expiry)) co_return;
  if (expiry && *expiry < Clock::Today()) co_return;  // The link works through its expiry day.

  const auto idParameter = data.find("id");
  const bool onePicture = idParameter != data.end();
  const std::string id = onePicture ? idParameter->second : std::string();
  const bool imageHost = data.at("host") == "bonus_image";
  // A "bonus_image" link has to name its picture, while a "bonus" link may name one or stand for
  // the whole pack.
  if (!onePicture && imageHost) co_return;
  if (onePicture && HasControlCharacter(id)) co_return;

  co_await WaitUntil(CatalogueLoaded);
  // The lists are read after the wait: a link redeemed meanwhile by another routine must not be overwritten.
  const auto catalogue = DataManager::Instance().GetLoadedImages();
  const auto& bonuses = catalogue->BonusImages();
  if (onePicture) {
    std::vector<std::string> pictures = AppData::OpenedBonusPictures.Get();
    const bool known = std::ranges::any_of(bonuses, [&](const auto& picture) { return picture->Id == id; });
    // The picture has to be in the catalogue's bonuses and not yet opened, so following the same
    // link twice changes nothing the second time.
    if (!known || std::ranges::find(pictures, id) != pictures.end()) co_return;
    pictures.insert(pictures.begin(), id);
    AppData::OpenedBonusPictures.Set(pictures);
    // "spring" is stored as "spring#", so having one picture of a pack does not stop a later link
    // from opening all of "spring".
    pack += kOnePictureMark;
  }
  std::vector<std::string> opened = AppData::OpenedBonuses.Get();
  if (!onePicture) {
    // A whole pack is taken once, and only if at least one bonus picture of the catalogue belongs
    // to it.
    if (std::ranges::find(opened, pack) != opened.end()) co_return;
    if (std::ranges::none_of(bonuses, [&](const auto& picture) { return picture->Pack == pack; })) co_return;
  }

  AnalyticsManager::Instance().OpenBonusContent(pack);
  // A second picture of the same pack finds "spring#" already listed; removing it first keeps the
  // entry single and moves it to the end as the newest.
  std::erase(opened, pack);
  opened.push_back(pack);
  AppData::OpenedBonuses.Set(opened);
  // Raised after both lists are stored, so that listeners reading them find the new bonus. For a
  // single picture the pack arrives with its # mark.
  OnNewBonusOpened.Raise(pack, id);
  if (CloudManager* cloud = CloudManager::Instance()) cloud->SaveSettings();
  if (const Handle<MainMenu> menu = Menu()) menu->UpdateTabs();
}

void Receiver::DebugGetBonus(const std::string& link) {
  // Goes straight to the routine, so the entry point, the last link's data and the link kind stay
  // untouched, and the host is not checked for being a bonus one.
  const std::optional<DeeplinkData> parsed = Parse(link);
  if (parsed && Host()) Host()->StartRoutine(GetBonus(*parsed));
}

}  // namespace dotloom
