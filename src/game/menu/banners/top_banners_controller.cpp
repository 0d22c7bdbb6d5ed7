/*
 * Turns outside events into a rebuilt strip and passes the strip's state on to the carousel, the
 * status bar and the banners. Events from saves, the banner bundle, live ops and the meta game
 * lead to Reinit, which starts Rebuild as a routine; that clears the old banners, makes the new
 * ones, numbers them and hands the list to the carousel. Banners and m_points are the shared
 * state, and their order has to match the order of nodes in the container. The two subclasses
 * replace parts of this path, the adapter forwards calls from outside, and the shared tap actions
 * stand at the end.
 */
#include "game/menu/banners/top_banners_controller.h"

#include "engine/scene/fields.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "game/catalogue/data_manager.h"
#include "game/core/main_manager.h"
#include "game/economy/meta_game_service.h"
#include "game/liveops/banners/ops_banner.h"
#include "game/liveops/event_manager.h"
#include "game/liveops/ops_core.h"
#include "game/liveops/services/services_container.h"
#include "game/menu/banners/content_banners.h"
#include "game/menu/banners/link_banners.h"
#include "game/menu/banners/top_banners_movement.h"
#include "game/menu/full_page_scroll.h"
#include "game/menu/main_menu.h"
#include "game/saves/cloud_manager.h"
#include "game/services/analytics_manager.h"
#include "game/services/notifications_and_deep_links_receiver.h"
#include "game/services/system_tools_wrapper.h"
#include "game/ui/coroutine_controller.h"
#include "game/ui/window_manager.h"

namespace dotloom {

DOTLOOM_COMPONENT(TopBannersController)
DOTLOOM_COMPONENT(TopBannerControllerLibrary)
DOTLOOM_COMPONENT(TopBannersControllerMyWorks)

namespace {

constexpr int kClosedStatusBar = 4;
// The share of cover above which the strip counts as covered: at 0.7 the status bar takes the
// closed style, at exactly 0.6 the current banner is still asked.
constexpr float kCoveredStrip = 0.6f;
constexpr int kLoopingPair = 2;  // Two banners are doubled so that the carousel can loop.

// Null before there is a window manager, so callers check the result.
Handle<MainMenu> Menu() {
  const Handle<WindowManager> windows = WindowManager::Instance();
  return windows ? windows->GetMainMenu() : nullptr;
}

}  // namespace

void TopBannersController::Describe(Fields& fields) {
  fields("movementComponent", m_movementComponent)("bannerSliderGo", m_bannerSliderGo)(
      "topBannerContainer", m_topBannerContainer)("pointTemplate", m_pointTemplate)(
      "pointsContainer", m_pointsContainer)("blockPlane", m_blockPlane)("onDarkBanner", m_onDarkBanner)(
      "onLightBanner", m_onLightBanner);
}

// Without a movement component the strip counts as closed and never as opened, which lets callers
// ask without a check of their own.
bool TopBannersController::IsOpened() const { return m_movementComponent && m_movementComponent->IsOpened(); }
bool TopBannersController::IsClosed() const { return !m_movementComponent || m_movementComponent->IsClosed(); }

// The raw interface pointer can't tell that its component is gone; the handle beside it can. Both
// are tested before the carousel is used.
Handle<TopBanner> TopBannersController::CurrentBanner() const {
  return _bannerSliderHandle && _bannerSlider ? _bannerSlider->GetCurrentBanner() : nullptr;
}

std::string TopBannersController::LastAction() const {
  return _bannerSliderHandle && _bannerSlider ? _bannerSlider->LastAction() : std::string();
}

float TopBannersController::Width() const { return GetNode()->Size().x; }

// Both members are cleared first, so a missing node or a node without a carousel leaves them null
// together. The handle and the pointer must refer to the same component, as one guards the other.
// The first component that implements the interface wins.
void TopBannersController::FetchBannerSlider() {
  _bannerSlider = nullptr;
  _bannerSliderHandle = nullptr;
  if (!m_bannerSliderGo) return;
  for (const auto& component : m_bannerSliderGo->ComponentList()) {
    if (auto* slider = dynamic_cast<IBannerSlider*>(component.get())) {
      _bannerSlider = slider;
      _bannerSliderHandle = component.get();
      return;
    }
  }
}

void TopBannersController::OnCreate() {
  _templateLoadService = ServicesContainer::Container().Single<IPrefabLoadService>();
  _opsBannersFabric.emplace(_templateLoadService);
  FetchBannerSlider();
  // The carousel must know its controller before the first build calls Init on it.
  if (_bannerSlider) _bannerSlider->SetController(this);
  if (m_movementComponent) {
    m_movementComponent->OnChanging.Add(this, &TopBannersController::OnMovementChanging);
    m_movementComponent->VerticalVisibleChanged.Add(this, [this](bool visible) { OnVerticalVisibleChanged(visible); });
  }
  OpsCore::OnBannersUpdated.Add(this, &TopBannersController::OnOpsBannersUpdated);
  CloudManager::OnUpdateSaves.Add(this, &TopBannersController::Reinit);
  DataManager::Instance().OnBannersLoaded.Add(this, &TopBannersController::Reinit);
  DataManager::Instance().OnBannersDisposed.Add(this, &TopBannersController::OnBannersDisposed);
  NotificationsAndDeepLinksReceiver::OnNewBonusOpened.Add(this,
                                                          [this](const std::string&, const std::string&) { Reinit(); });
  Reinit();
  MetaGameService::OnActivateMeta.Add(this, &TopBannersController::Reinit);
  MetaGameService::Finished.Add(this, &TopBannersController::Reinit);
  MetaGameService::InitFinished.Add(this, &TopBannersController::Reinit);
}

void TopBannersController::OnEnable() {
  // An empty strip has nothing to show, so it is closed before the state is read below.
  if (Banners.empty() && m_movementComponent) m_movementComponent->HideBanners();
  if (IsClosed()) {
    // The status bar may have been restyled while this was disabled. A closed strip sets its own
    // style again; otherwise the current banner is selected anew.
    SystemToolsWrapper::SetStatusBarStyle(kClosedStatusBar, true);
  } else if (const Handle<TopBanner> current = CurrentBanner()) {
    current->OnSelected(true);
  }
  if (m_blockPlane) {
    const Handle<Graphic> plane = m_blockPlane->GetComponent<Graphic>();
    if (plane && plane->GetColor().a < 1) m_blockPlane->SetActive(false);
  }
  if (_isNeedReinitBannersOnActivate) {
    // Cleared before the call, so one missed update leads to one rebuild and not to one at each
    // enabling.
    _isNeedReinitBannersOnActivate = false;
    Reinit();
  }
}

void TopBannersController::OnDestroy() {
  OpsCore::OnBannersUpdated.RemoveAll(this);
  MetaGameService::OnActivateMeta.RemoveAll(this);
  MetaGameService::Finished.RemoveAll(this);
  MetaGameService::InitFinished.RemoveAll(this);
}

// Drops the subscriptions to saves, the banner bundle and bonuses, which the base's OnDestroy
// doesn't cover; the library's strip calls this before that one.
void TopBannersController::RemoveBannersListeners() {
  CloudManager::OnUpdateSaves.RemoveAll(this);
  DataManager::Instance().OnBannersLoaded.RemoveAll(this);
  DataManager::Instance().OnBannersDisposed.RemoveAll(this);
  NotificationsAndDeepLinksReceiver::OnNewBonusOpened.RemoveAll(this);
}

void TopBannersController::Reinit() {
  // A request made while the controller is disabled is dropped, not queued. Only live-ops updates
  // are remembered for later, through the flag that OnEnable reads.
  if (!IsAlive() || !IsEnabled()) return;
  FetchBannerSlider();
  if (const Handle<RoutineController> host = RoutineController::Instance()) {
    // Keeping this controller as the owner ends the rebuild with it; the host keeps it going while the strip hides.
    Routine::Start(host, [](Handle<TopBannersController> self) -> Task<> {
      if (self) co_await self->Rebuild();
    }(this));
  } else {
    // With no host the routine belongs to this controller itself.
    StartRoutine(Rebuild());
  }
}

Task<> TopBannersController::Rebuild() {
  const Handle<TopBannersController> self = this;
  // A second request waits for the running rebuild, since two at once would both edit Banners and
  // m_points. The condition holds a handle, not this, so it also ends when the controller dies,
  // and the next line then leaves.
  co_await WaitWhile([self] { return self && self->m_rebuilding; });
  if (!self) co_return;
  m_rebuilding = true;
  const auto loaded = DataManager::Instance().GetLoadedBanners();
  if (!loaded || !m_topBannerContainer) {
    // The flag has to be cleared on this early way out too, or later rebuilds would wait forever.
    // The strip already on screen is left as it was.
    m_rebuilding = false;
    co_return;
  }
  std::vector<Template> templates;
  for (const LoadedTopBanner& banner : *loaded) templates.push_back(banner.prefab);
  BuildStrip(templates);
  m_rebuilding = false;
  // The new banners have not heard whether the strip is visible, so the last known value is sent
  // again a frame after the build. The controller may have died in that frame, hence the second
  // check.
  co_await NextFrame();
  if (self) OnVerticalVisibleChanged(IsVerticalVisible);
}

// The order matters: live-ops banners look for the meta-game banner among those already placed,
// the numbering needs the final count, and the carousel must get the finished list.
void TopBannersController::BuildStrip(const std::vector<Template>& templates) {
  DestroyBanners();
  const Vec2 size{Width(), kBuildHeight};
  InstantiateTopBanners(templates, size, m_topBannerContainer);
  AddOpsBanners();
  SortTopBanners(size);
  if (_bannerSliderHandle && _bannerSlider) _bannerSlider->Init(Banners);
  HideBlockPlane();
}

bool TopBannersController::Adopt(const Handle<Node>& instance, Vec2 size, bool withPoint, std::optional<int> at) {
  const Handle<TopBanner> banner = instance ? instance->GetComponent<TopBanner>() : nullptr;
  if (!banner) {
    // An instance without a banner component is destroyed here, so the caller has nothing to clean
    // up after false.
    if (instance) instance->Destroy();
    return false;
  }
  // Only the width of the given size is used.
  instance->SetSize({size.x, instance->Size().y});
  banner->SetBannersController(this);
  if (at) {
    Banners.insert(Banners.begin() + *at, banner);
    // The same position goes to the list and to the container, which keeps both in one order.
    instance->SetSiblingIndex(*at);
  } else {
    Banners.push_back(banner);
  }
  if (withPoint && m_pointTemplate && m_pointsContainer) {
    const Handle<Node> point = m_pointTemplate.Instantiate(m_pointsContainer);
    point->SetActive(true);
    // Points are added at the end even for a banner inserted in the middle: they stand for
    // positions, not for particular banners.
    m_points.push_back(point->GetComponent<Graphic>());
  }
  return true;
}

void TopBannersController::InstantiateTopBanners(const std::vector<Template>& templates, Vec2 size,
                                                 Handle<Node> container) {
  for (const Template& prefab : templates) {
    if (!prefab) continue;
    // Show conditions are asked of a probe that is never shown: templates here are markup, not live banners.
    const Handle<Node> probe = prefab.Instantiate();
    const Handle<TopBanner> banner = probe ? probe->GetComponent<TopBanner>() : nullptr;
    const bool show = [&] {
      if (!banner) return false;
      // The bonus pack is looked up before the show conditions are asked.
      banner->FindActualBonusPack();
      // A meta-game banner is left out until the service is ready; InitFinished then asks for a
      // rebuild that can take it in.
      if (banner->GetNode()->GetComponent<TopBannerMetaGame>() && !MetaGameService::Initialized()) return false;
      if (!banner->IsActive() || !banner->IsNeedToShow() || banner->IsTabletVersion()) return false;
      for (const Handle<TopBanner>& placed : Banners) {
        // Of templates with the same banner id, only the first that passes gets a place.
        if (placed && placed->BannerId() == banner->BannerId()) return false;
      }
      return true;
    }();
    // The probe goes at once, before the real instance is made in the container.
    if (probe) probe->DestroyNow();
    if (show) Adopt(prefab.Instantiate(container), size, true);
  }
}

void TopBannersController::AddOpsBanners() {
  if (OpsCore::BannersModelsCount() == 0 || !_opsBannersFabric) return;
  const Vec2 size{Width(), kBuildHeight};
  // They follow the first meta-game banner, or open the strip without one, in the order of their models.
  const auto meta = std::ranges::find_if(
      Banners, [](const Handle<TopBanner>& shown) { return shown && shown->BannerType() == TopBannerTypes::MetaGame; });
  // With the meta-game banner at 2, the first live-ops banner goes to 3 and the next to 4. Without
  // one the start is -1, so they go to 0 and 1 and push the others back.
  int at = meta == Banners.end() ? -1 : static_cast<int>(meta - Banners.begin());
  for (const auto& model : *OpsCore::BannersModels) {
    const Handle<OpsBanner> banner = _opsBannersFabric->GetBanner(model, m_topBannerContainer);
    if (!banner) continue;  // A model of a kind that has no banner.
    // The position moves on only after a success, so a rejected banner leaves no gap.
    if (Adopt(banner->GetNode(), size, true, at + 1)) ++at;
  }
}

void TopBannersController::SortTopBanners(Vec2 size) {
  // Any count but two is numbered straight through, from 0.
  if (Banners.size() != kLoopingPair) {
    for (size_t i = 0; i < Banners.size(); ++i) Banners[i]->SetIndex(static_cast<int>(i));
    return;
  }
  // Adopt appends to Banners, which would invalidate a loop over that vector, so the loop runs
  // over a copy of the list.
  const std::vector<Handle<TopBanner>> pair = Banners;
  for (const Handle<TopBanner>& banner : pair) {
    if (!banner) continue;
    // A copy keeps its original's height, as every banner keeps its template's: our row does not size its banners'
    // heights, so the build height would leave a copy a sliver of the strip.
    Adopt(banner->GetNode()->Clone(m_topBannerContainer), size, false);
  }
  // Each copy takes its original's place among the two points, so the lit point follows the banner in view.
  for (size_t i = 0; i < Banners.size(); ++i) {
    if (Banners[i]) Banners[i]->SetIndex(static_cast<int>(i % kLoopingPair));
  }
}

void TopBannersController::DestroyBanners() {
  // Running backwards keeps the indices still to come valid while entries are erased.
  for (int i = static_cast<int>(Banners.size()) - 1; i >= 0; --i) {
    const Handle<TopBanner> banner = Banners[i];
    Banners.erase(Banners.begin() + i);
    if (banner) {
      // Detaching takes the node out of the container at once, so it can't disturb the sibling
      // positions or the child count of the next build.
      banner->GetNode()->SetParent(nullptr);
      banner->GetNode()->Destroy();
    }
    // A doubled pair has four banners but two points: entries 3 and 2 have no point to remove, 1
    // and 0 take theirs along.
    if (i < static_cast<int>(m_points.size())) {
      if (const Handle<Graphic> point = m_points[i]) point->GetNode()->Destroy();
      m_points.erase(m_points.begin() + i);
    }
  }
}

void TopBannersController::HideBlockPlane() {
  if (m_blockPlane) m_blockPlane->SetActive(false);
}

void TopBannersController::ShowBlockPlane() {
  if (!m_blockPlane) return;
  if (const Handle<Graphic> plane = m_blockPlane->GetComponent<Graphic>()) plane->SetAlpha(1);
  m_blockPlane->SetActive(false);
}

void TopBannersController::ShowBanners(bool force) {
  if (m_movementComponent) m_movementComponent->ShowBanners(force);
}

void TopBannersController::HideBanners() {
  if (m_movementComponent) m_movementComponent->HideBanners();
}

void TopBannersController::OnEndDragLibraryPage() {
  if (m_movementComponent) m_movementComponent->OnEndDragLibraryPage();
}

// Starts from the container's rectangle and widens it to take in each living point, as a point may
// reach beyond its container. Without a container there is no area.
std::optional<Rect> TopBannersController::PointsArea() const {
  if (!m_pointsContainer) return std::nullopt;
  Rect area = ScreenRect(*m_pointsContainer);
  for (const Handle<Graphic>& point : m_points) {
    if (!point) continue;
    const Rect own = ScreenRect(*point->GetNode());
    area = Rect::FromCorners(glm::min(area.Min(), own.Min()), glm::max(area.Max(), own.Max()));
  }
  return area;
}

void TopBannersController::SetPaginationDark(bool isDarkBanner) {
  // Has to stay in scope until the loop is done, as the colour changes are meant to fall within
  // its lifetime.
  const World::ConfinedRedraws confined(PointsArea());
  const Color ink = isDarkBanner ? m_onDarkBanner : m_onLightBanner;
  for (const Handle<Graphic>& point : m_points) {
    if (point) point->SetColor(ink.WithAlpha(point->GetColor().a));
  }
}

void TopBannersController::DebugInit() {
  for (const Handle<TopBanner>& banner : Banners) {
    if (banner) banner->DebugInit();
  }
}

// A concrete strip has to override both of these; Rebuild and the movement's visibility event call
// the second one.
void TopBannersController::OnSelectBanner(const Handle<TopBanner>&) { Log::Error("It must not call"); }
void TopBannersController::OnVerticalVisibleChanged(bool) { Log::Error("It must not call"); }

bool TopBannersController::TryGetFbBonus(std::string& pack) const {
  if (const Handle<TopBannerFbBonus> bonus = FindBanner<TopBannerFbBonus>()) {
    pack = bonus->BonusPak();
    return true;
  }
  // The caller's string is emptied when there is no such banner, so no earlier pack name stays in
  // it.
  pack.clear();
  return false;
}

bool TopBannersController::TryInvokeBonusBannerClick() {
  const Handle<TopBannerFbBonus> bonus = FindBanner<TopBannerFbBonus>();
  if (!bonus) return false;
  bonus->ClickWithoutAnalitics();
  return true;
}

void TopBannersController::OnMovementChanging(float cover) {
  // Movement of a strip that is not on screen must not restyle the status bar.
  if (!IsActiveAndEnabled()) return;
  if (cover > kCoveredStrip) {
    SystemToolsWrapper::SetStatusBarStyle(kClosedStatusBar, true);
  } else if (const Handle<TopBanner> current = CurrentBanner()) {
    current->OnSelected(true);
  }
}

void TopBannersController::OnOpsBannersUpdated() {
  // Reinit would drop the request while the node is inactive, so the update is noted and made good
  // in OnEnable.
  if (GetNode()->IsActiveInTree()) {
    Reinit();
  } else {
    _isNeedReinitBannersOnActivate = true;
  }
}

void TopBannersController::OnBannersDisposed() {
  if (Banners.empty()) return;
  ShowBlockPlane();
  // The carousel lets go first, because it was given the same banners that are destroyed next.
  if (_bannerSliderHandle && _bannerSlider) _bannerSlider->Dispose();
  DestroyBanners();
}

// ---- The library's strip

Handle<TopBannerDaily> TopBannerControllerLibrary::DailyBanner() {
  // The handle found earlier is kept between calls. Once a rebuild has destroyed that banner the
  // handle is empty, and the new strip is searched. With no daily banner each call searches again.
  if (!m_dailyBanner) {
    for (const Handle<TopBanner>& banner : Banners) {
      if (banner && banner->BannerType() == TopBannerTypes::Daily) {
        m_dailyBanner = banner->GetNode()->GetComponent<TopBannerDaily>();
        break;
      }
    }
  }
  return m_dailyBanner;
}

void TopBannerControllerLibrary::OnSelectBanner(const Handle<TopBanner>& banner) {
  if (const Handle<TopBannerDaily> daily = DailyBanner())
    daily->SetDailyHorizontalVisible(banner && banner->BannerType() == TopBannerTypes::Daily);
}

void TopBannerControllerLibrary::OnVerticalVisibleChanged(bool visible) {
  // Stored even when there is no daily banner, as Rebuild sends this value to the banners it
  // makes.
  IsVerticalVisible = visible;
  if (const Handle<TopBannerDaily> daily = DailyBanner()) daily->SetDailyVerticalVisible(visible);
}

void TopBannerControllerLibrary::OnPause(bool paused) {
  // Uses only a banner already found and starts no search of its own.
  if (!m_dailyBanner) return;
  if (paused) {
    m_dailyBanner->IsImageNowVisible = false;
  } else {
    // Coming back from a pause doesn't mean that the picture is in view, so the banner checks for
    // itself instead of being told so.
    m_dailyBanner->CheckImageVisible();
  }
}

void TopBannerControllerLibrary::OnDestroy() {
  RemoveBannersListeners();
  TopBannersController::OnDestroy();
}

// ---- The my-works strip

// The bundle's meta-game banner, once the meta game has started up.
std::optional<Template> TopBannersControllerMyWorks::GetMetaBanner() const {
  const auto loaded = DataManager::Instance().GetLoadedBanners();
  if (!MetaGameService::Initialized() || !loaded) return std::nullopt;
  for (const LoadedTopBanner& banner : *loaded) {
    const Handle<Node> probe = banner.prefab.Instantiate();
    const Handle<TopBanner> kind = probe ? probe->GetComponent<TopBanner>() : nullptr;
    // The type is read into a plain value before the probe is destroyed, since the component goes
    // with it.
    const bool meta = kind && kind->BannerType() == TopBannerTypes::MetaGame;
    if (probe) probe->DestroyNow();
    if (meta) return banner.prefab;
  }
  return std::nullopt;
}

// Unlike the base's version, this one goes on without a loaded bundle: the meta-game banner is
// then missing, but live-ops banners can still fill the strip.
Task<> TopBannersControllerMyWorks::Rebuild() {
  const Handle<TopBannersControllerMyWorks> self = this;
  co_await WaitWhile([self] { return self && self->m_rebuilding; });
  if (!self) co_return;
  m_rebuilding = true;
  if (!TopBannerContainer()) {
    m_rebuilding = false;
    co_return;
  }
  std::vector<Template> candidates;
  if (std::optional<Template> meta = GetMetaBanner()) candidates.push_back(*std::move(meta));
  DestroyBanners();
  const Vec2 size{Width(), kBuildHeight};
  // Finding the template is not enough: the banner still has to pass the show conditions here.
  InstantiateTopBanners(candidates, size, TopBannerContainer());
  AddOpsBanners();
  SortTopBanners(size);
  if (IBannerSlider* slider = BannerSlider()) slider->Init(Banners);
  HideBlockPlane();
  m_rebuilding = false;
  co_await NextFrame();
  if (!self) co_return;
  if (Banners.empty() && PointsContainer()) PointsContainer()->SetActive(false);
  // Raised on each completed rebuild, with false for an empty strip too, so that the page can
  // react to banners going as well as coming.
  OnReinitBanners.Raise(TopBannerContainer() && TopBannerContainer()->ChildCount() > 0);
}

void TopBannersControllerMyWorks::Describe(Fields& fields) {
  TopBannersController::Describe(fields);
  fields("fullPageScroll", m_fullPageScroll);
}

// The full-page scroll stands in for the movement component here; without it the strip counts as
// closed, as in the base.
bool TopBannersControllerMyWorks::IsOpened() const { return m_fullPageScroll && m_fullPageScroll->IsOpened(); }
bool TopBannersControllerMyWorks::IsClosed() const { return !m_fullPageScroll || m_fullPageScroll->IsClosed(); }

void TopBannersControllerMyWorks::ShowBanners(bool force) {
  if (m_fullPageScroll) m_fullPageScroll->ShowBanners(force);
}

void TopBannersControllerMyWorks::HideBanners() {
  if (m_fullPageScroll) m_fullPageScroll->HideBanners();
}

// No copies are made here: two banners stay two, with the indices 0 and 1.
void TopBannersControllerMyWorks::SortTopBanners(Vec2) {
  for (size_t i = 0; i < Banners.size(); ++i) Banners[i]->SetIndex(static_cast<int>(i));
}

// ---- The adapter

bool OldBannersAdapter::AutoScrollEnabled() const {
  // A missing controller and a missing carousel are treated alike: reading gives false and setting
  // does nothing.
  IBannerSlider* slider = _topBannersController ? _topBannersController->BannerSlider() : nullptr;
  return slider && slider->AutoScrollEnabled();
}

void OldBannersAdapter::SetAutoScrollEnabled(bool enabled) {
  if (IBannerSlider* slider = _topBannersController ? _topBannersController->BannerSlider() : nullptr)
    slider->SetAutoScrollEnabled(enabled);
}

// ---- The shared taps

namespace BannerClickActions {

void Meta() {
  // The opening is reported only when there is a main menu, but the meta game is started either
  // way.
  if (Menu()) AnalyticsManager::Instance().MetaGameOpened();
  if (const Handle<MainManager> manager = MainManager::Instance()) manager->StartMetaGame();
}

void Liveops() {
  const Handle<MainMenu> menu = Menu();
  // With the event disabled or no menu the tap does nothing and logs nothing, unlike the daily
  // taps below.
  if (EventManager::Instance().IsEnableEvent() && menu) menu->OnEventStartOpenHandler();
}

void Daily() {
  const Handle<MainMenu> menu = Menu();
  if (!menu) return Log::Error("Can't get menu");
  menu->TodayPicClicked();
}

void DailyLongTap() {
  const Handle<MainMenu> menu = Menu();
  if (!menu) return Log::Error("Can't get menu");
  menu->TodayPicLongTapped();
}

void Fb(const std::string& link) { SystemToolsWrapper::OpenUrl(link); }

void Ops(const std::string& analyticsName) {
  const Handle<MainManager> manager = MainManager::Instance();
  // Without a main manager or a live-ops core the tap is ignored.
  if (const Handle<OpsCore> ops = manager ? manager->GetOpsCore() : nullptr)
    ops->TryOpenOpsWindow(analyticsName, false);
}

}  // namespace BannerClickActions

}  // namespace dotloom
