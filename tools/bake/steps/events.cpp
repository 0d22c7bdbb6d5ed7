// Publishes the live-ops events of content/events: the list of their windows, and for each its picture list, its
// level pictures, and its banner and balance bundles with their text tables. Every name that one part gives another
// is checked here, since a single missing picture or item would block the event on the device.
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <set>

#include "bake/art/image_files.h"
#include "bake/art/svg.h"
#include "bake/bake.h"
#include "bake/pictures/painter.h"
#include "bake/pictures/rules.h"
#include "bake/sources.h"
#include "bake/texts/text_tables.h"
#include "base/json.h"
#include "base/nrbf/nrbf.h"
#include "base/strings.h"
#include "game/ui/localization/locales_helper.h"
#include "game/ui/localization/lockit_info.h"

namespace dotloom::bake {
namespace {

using namespace std::chrono;
using Files = std::vector<std::pair<std::string, std::string>>;

// Also the prefix of the messages that Fail makes, so that they point at the folder to edit.
constexpr std::string_view kFolder = "content/events";
constexpr std::string_view kServerFolder = "content/ops_events/";
constexpr int kHolidayType = 1;
// The upper limit for the number after "days" in event.txt; the lower one is 1.
constexpr int kLongestEvent = 120;        // Days.
constexpr int kSpriteSize = 256;          // Pixels of a picture from the art package.
constexpr char kBackground[] = "winter";  // The levels' backdrop lies in content/backdrops.

// One "level" entry of event.txt. The place is kept because PlanLevels finds some mistakes long
// after the manifest was read, and its messages still have to name the line.
struct Level {
  std::string place;
  std::string id;
  std::string category;
  Recipe recipe;
};

// What ReadEvent gathers from event.txt. An empty name, 0 days or an empty list of levels means
// that the manifest did not give it; ParseNumber never accepts 0 days, so the two cannot be
// confused.
struct EventSource {
  std::filesystem::path folder;
  std::string name;
  int days = 0;
  std::vector<Level> levels;
};

// Being noreturn, it can end a function that must return a value, as in ReadJson's catch block.
[[noreturn]] void Fail(const EventSource& event, const std::string& what) {
  throw std::runtime_error(fmt::format("{}/{}: {}", kFolder, event.folder.filename().string(), what));
}

// An event's name becomes its folders on the device, which are deleted whole.
bool IsHolidayName(std::string_view name) {
  if (name != "pfh" && !name.starts_with("pfh_")) return false;
  // With '/' and '.' left out, the name is always a single folder and can neither hold a path nor
  // mean a parent folder. Plain ranges are used, so capitals and accented letters are refused.
  return std::ranges::all_of(name, [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'; });
}

// Entries may come in any order. A second "name" or "days" replaces the first, while each "level"
// adds to the list, whose order PlanLevels keeps. Whether something is missing can be told only
// after the last entry.
EventSource ReadEvent(const std::filesystem::path& folder) {
  EventSource event{.folder = folder};
  for (const Entry& entry : ReadManifest(folder / "event.txt")) {
    const auto& words = entry.words;
    // For mistakes within one entry: the message carries its file and line, where Fail could name
    // just the folder.
    const auto require = [&](bool holds, const std::string& what) {
      if (!holds) throw std::runtime_error(entry.place + ": " + what);
    };
    if (words[0] == "name") {
      require(words.size() == 2 && IsHolidayName(words[1]),
              "expected name pfh or pfh_..., in small letters and digits");
      event.name = words[1];
    } else if (words[0] == "days") {
      require(words.size() == 2, "expected days NUMBER");
      event.days = ParseNumber(words[1], 1, kLongestEvent);
    } else if (words[0] == "level") {
      require(words.size() >= 4, "expected level ID CATEGORY SIZE LAYER...");
      // The first three words are "level", the id and the category, so the recipe starts with the
      // size at index 3.
      event.levels.push_back({entry.place, words[1], words[2], ParseRecipe(std::span(words).subspan(3))});
    } else {
      require(false, "unknown word " + words[0]);
    }
  }
  if (event.name.empty() || event.days == 0 || event.levels.empty()) Fail(event, "needs a name, days and levels");
  return event;
}

// Turns both a file that cannot be read and text that cannot be parsed into one message that names
// the event and the file.
Json ReadJson(const EventSource& event, const std::string& file) {
  try {
    return ParseJson(ReadSource(event.folder / file));
  } catch (const std::exception& error) {
    Fail(event, file + ": " + error.what());
  }
}

// A missing key or a value that is not a list gives an empty result, so optional lists need no
// test at the call. An element that is not a string still throws.
std::vector<std::string> Texts(const Json& object, std::string_view key) {
  std::vector<std::string> texts;
  if (const Json* list = FindMember(object, key); list && list->is_array()) {
    for (const Json& text : *list) texts.push_back(text.get<std::string>());
  }
  return texts;
}

// A picture of the bundle: its own drawing in atlas/, else one of the art package's, drawn square.
class Atlas {
 public:
  // Holds references to the bake and the event, so an Atlas must not outlive them. The part is the
  // event's subfolder, "balance" or "banner", whose atlas/ is searched first.
  Atlas(const Bake& bake, const EventSource& event, std::string part) : m_bake(bake), m_event(event), m_part(part) {}

  void Need(const std::string& name) { m_names.insert(name); }

  // Call it after the last Need, since names asked for later would not be in the bundle. A drawing
  // of the event's own wins over one of the same name in the art package and keeps its own size;
  // the other is drawn at 256 by 256.
  void AddTo(Files& files) const {
    for (const std::string& name : m_names) {
      const auto own = m_event.folder / m_part / "atlas" / (name + ".svg");
      Bytes png;
      // Covers the search, the reading and the drawing, so a failure in any of them is reported
      // with the name that asked for the picture.
      try {
        if (std::filesystem::exists(own)) {
          const std::string svg = ReadSource(own);
          png = ToPng(RenderSvg(svg, Dimension(svg, "width"), Dimension(svg, "height"), Edges::Smooth));
        } else {
          png = ToPng(RenderSvg(m_bake.subjects.Svg(name), kSpriteSize, kSpriteSize, Edges::Smooth));
        }
      } catch (const std::exception& error) {
        Fail(m_event, fmt::format("{} names the picture {}, which is neither in {}/atlas nor in the art package: {}",
                                  m_part, name, m_part, error.what()));
      }
      files.emplace_back("atlas/" + name + ".png", std::string(png.begin(), png.end()));
    }
  }

 private:
  // Takes the first match in the text, so the drawing's own size has to come before other
  // attributes that end in the same name. For width="64" it skips the 5 letters and the 2
  // characters of =" and reads 64; stoi stops at the quote, and would also stop at a unit.
  static int Dimension(const std::string& svg, const std::string& attribute) {
    const auto at = svg.find(attribute + "=\"");
    if (at == std::string::npos) throw std::runtime_error("the drawing names no " + attribute);
    return std::stoi(svg.substr(at + attribute.size() + 2));
  }

  const Bake& m_bake;
  const EventSource& m_event;
  std::string m_part;
  // A set, so a picture that several items share is drawn and packed once, and the order in the
  // bundle does not depend on the order of the requests.
  std::set<std::string> m_names;
};

// The text tables of every locale, as the bundles carry them: "lockit_<locale>.bytes", the locale's "-" an "_".
void AddTextTables(const EventSource& event, const std::set<std::string>& keys, Files& files) {
  // The file's stem stands for the locale: texts/de.txt is handed on as "de/event.txt".
  std::map<std::string, std::string> sources;
  for (const std::filesystem::path file : ListSources(event.folder / "texts")) {
    sources[file.stem().string() + "/event.txt"] = ReadSource(event.folder / "texts" / file);
  }
  for (const TextTable& table : BuildTextTables(sources)) {
    if (!table.gaps.empty()) Fail(event, table.locale + " lacks " + Join(table.gaps, " "));
    TextsByName texts;
    for (const auto& [key, text] : table.texts) texts[key] = text;
    // Checked for each locale's table, so a key missing from a single language stops the bake.
    for (const std::string& key : keys) {
      if (!texts.contains(key)) Fail(event, "no text has the key " + key);
    }
    std::string locale = LocalesHelper::GetLockitLocale(table.locale);
    std::ranges::replace(locale, '-', '_');
    const Bytes bytes = Nrbf::Write(std::make_shared<OneLanguageLockitInfo>(table.locale, texts, table.locale));
    files.emplace_back("lockit_" + locale + ".bytes", std::string(bytes.begin(), bytes.end()));
  }
}

// Parses the three settings files to check the names in them against each other, the levels and
// the catalogue. The parsed values serve these checks and the choice of pictures; the bundle
// itself gets the files as they were written.
Files BalanceBundle(const Bake& bake, const EventSource& event) {
  const Json balance = ReadJson(event, "balance/config.json");
  const Json settings = ReadJson(event, "balance/GraphicsPfhConfig.asset");
  const Json ui = ReadJson(event, "balance/UiContainer.asset");

  std::set<std::string> items;
  Atlas atlas(bake, event, "balance");
  atlas.Need(settings.value("background", ""));
  for (const Json& item : settings.at("items")) {
    // The insert fails on an id that is already there. Ids must be unique because the milestones
    // refer to items by id alone.
    if (!items.insert(item.at("id").get<std::string>()).second)
      Fail(event, "two items are named " + item.at("id").get<std::string>());
    atlas.Need(item.at("sprite").get<std::string>());
  }
  for (const char* sprite : {"tutorialSlide2Icon", "tutorialSlide3Icon", "checkmarkIcon", "lockIcon", "presentIcon",
                             "endEventPopupIconName"}) {
    // These six are required: at() throws when the file lacks one.
    atlas.Need(ui.at(sprite).get<std::string>());
  }

  // Looks ids up in the set of items, so it may be called only after the loop above has filled it.
  const auto checkItems = [&](const std::vector<std::string>& ids, const std::string& where) {
    for (const std::string& id : ids) {
      if (!items.contains(id)) Fail(event, fmt::format("{} names the item {}, which the scene lacks", where, id));
    }
  };
  checkItems(Texts(balance, "startItemIds"), "startItemIds");
  size_t levels = 0;
  int pictureRewards = 0;
  for (const Json& milestone : balance.at("milestones")) {
    const std::string where = "milestone " + std::to_string(milestone.value("milestoneNumber", 0));
    // Each difficulty of a milestone is one level. Two milestones with 3 and 4 difficulties need
    // exactly 7 "level" entries in event.txt; one more or one fewer fails below.
    levels += milestone.at("difficulties").size();
    checkItems(Texts(milestone, "hideItemIds"), where);
    checkItems(Texts(milestone, "showItemIds"), where);
    // A milestone without rewards is fine. One with a picture value above 0 counts once, however
    // large the value is.
    if (const Json* rewards = FindMember(milestone, "rewards"); rewards && rewards->value("picture", 0) > 0) {
      ++pictureRewards;
    }
  }
  if (levels != event.levels.size()) {
    Fail(event, fmt::format("the milestones hold {} levels and event.txt lists {}", levels, event.levels.size()));
  }
  const std::string pack = balance.at("bonusPackKey").get<std::string>();
  // Counts just the bonus pictures of the pack, so other kinds in the same pack cannot cover a
  // reward.
  const auto packPictures = std::ranges::count_if(bake.catalogue.pictures, [&](const PictureFacts& picture) {
    return picture.kind == PictureKind::Bonus && picture.pack == pack;
  });
  // The pack may hold more pictures than there are rewards, but not fewer.
  if (packPictures < pictureRewards) {
    Fail(event,
         fmt::format("{} picture rewards, and the catalogue's pack {} has {}", pictureRewards, pack, packPictures));
  }

  // Read again as text instead of written from the parsed JSON, which keeps the author's
  // formatting and order of keys.
  Files files = {{"config.json", ReadSource(event.folder / "balance/config.json")},
                 {"GraphicsPfhConfig.asset", ReadSource(event.folder / "balance/GraphicsPfhConfig.asset")},
                 {"UiContainer.asset", ReadSource(event.folder / "balance/UiContainer.asset")}};
  atlas.AddTo(files);
  AddTextTables(event, kHolidayEventKeys, files);
  return files;
}

Files BannerBundle(const Bake& bake, const EventSource& event) {
  const Json banner = ReadJson(event, "banner/config.json");
  // A missing analyticsName reads as empty and fails as well, since ReadEvent never returns an
  // event without a name.
  if (banner.value("analyticsName", "") != event.name) Fail(event, "the banner's analyticsName must be " + event.name);
  Atlas atlas(bake, event, "banner");
  atlas.Need(banner.at("iconName").get<std::string>());
  atlas.Need(banner.at("backgroundName").get<std::string>());
  Files files = {{"config.json", ReadSource(event.folder / "banner/config.json")}};
  atlas.AddTo(files);
  // A copy, so that this banner's header key can join the fixed ones. The header then needs a text
  // in each locale like the others.
  std::set<std::string> keys = kHolidayBannerKeys;
  keys.insert(banner.at("headerKey").get<std::string>());
  AddTextTables(event, keys, files);
  return files;
}

// Does two things: registers one output per level picture and answers the list that PlanEvents
// writes to images.json. Ids are checked before the output is registered, because the id becomes
// the file name in content/images/, a folder that the events share.
Json PlanLevels(Bake& bake, const EventSource& event) {
  std::set<std::string> catalogue;
  for (const PictureFacts& picture : bake.catalogue.pictures) catalogue.insert(picture.id);
  // Read once for the whole event, even if no level names the backdrop, so the file has to exist.
  const std::string backdrop = ReadSource(bake.source / "content/backdrops" / (std::string(kBackground) + ".svg"));
  Json list = Json::array();
  std::set<std::string> ids;
  for (const Level& level : event.levels) {
    // Their saved works go with the event, so a picture of the catalogue would lose its player's work.
    if (catalogue.contains(level.id)) throw std::runtime_error(level.place + ": " + level.id + " is in the catalogue");
    // Compares ids within this event; the set starts empty for each one.
    if (!ids.insert(level.id).second) throw std::runtime_error(level.place + ": " + level.id + " is listed twice");
    if (!level.recipe.backdrop.empty() && level.recipe.backdrop != kBackground) {
      throw std::runtime_error(level.place + ": the levels stand on=" + kBackground);
    }
    // The level and the backdrop are captured by copy, because PlanEvents drops the event at the
    // end of its round and the drawing must not depend on it. The bake is captured by reference
    // and has to live until the drawing is done. CheckPicture runs inside, so a picture that
    // breaks the rules throws when it is drawn, not here.
    bake.outputs.Add("content/images/" + level.id + ".png", level.recipe.text + backdrop, [&bake, level, backdrop] {
      const Raster picture =
          Painter(level.recipe, level.recipe.backdrop.empty() ? "" : backdrop, bake.subjects).Picture();
      CheckPicture(picture);
      return ToPng(picture);
    });
    list.push_back({{"ID", level.id}, {"category", level.category}});
  }
  return list;
}

// Gives midnight at the start of the day, such as 2026-03-09T00:00:00. PlanEvents relies on the
// fixed width of the date to replace the time.
std::string IsoDate(sys_days day) {
  const year_month_day date(day);
  return fmt::format("{:04}-{:02}-{:02}T00:00:00", static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                     static_cast<unsigned>(date.day()));
}

}  // namespace

// The texts that BalanceBundle demands in each locale. Keys are compared exactly, so the spelling
// here, "notiffication" included, has to match the one in the text files.
const std::set<std::string> kHolidayEventKeys = {"um_holiday_title",
                                                 "um_holiday_tutorial_title",
                                                 "um_holiday_tutorial_1",
                                                 "um_holiday_tutorial_2",
                                                 "um_holiday_tutorial_3",
                                                 "um_holiday_button_continue",
                                                 "um_holiday_button_ok",
                                                 "um_holiday_completed",
                                                 "um_holiday_button_color_now",
                                                 "um_holiday_button_main",
                                                 "um_holiday_reward_title",
                                                 "um_holiday_reward_body",
                                                 "um_holiday_button_get_reward",
                                                 "um_holiday_finish_title",
                                                 "um_holiday_finish_body",
                                                 "um_holiday_completed_title",
                                                 "um_holiday_completed_time_is_up",
                                                 "um_holiday_notiffication_1d_title",
                                                 "um_holiday_notiffication_1d_body",
                                                 "um_holiday_notiffication_2d_title",
                                                 "um_holiday_notiffication_2d_body",
                                                 "um_holiday_notiffication_5l_title",
                                                 "um_holiday_notiffication_5l_body",
                                                 "um_holiday_notiffication_3l_title",
                                                 "um_holiday_notiffication_3l_body",
                                                 "um_holiday_notiffication_1l_title",
                                                 "um_holiday_notiffication_1l_body"};
// The fixed texts of a banner; BannerBundle adds the header key that the banner's config names.
const std::set<std::string> kHolidayBannerKeys = {"um_holiday_start_time_title", "um_holiday_banner_btn_play"};

// Handles the events one at a time and throws at the first mistake, so the list of windows is
// added only when each event has passed its checks.
void PlanEvents(Bake& bake) {
  const auto root = bake.source / kFolder;
  Json windows = Json::array();
  std::vector<std::filesystem::path> folders;
  for (const auto& folder : std::filesystem::directory_iterator(root)) {
    if (folder.is_directory()) folders.push_back(folder.path());
  }
  // The order of a directory is not fixed; sorting keeps the windows in the same order from bake
  // to bake.
  std::ranges::sort(folders);
  for (const auto& folder : folders) {
    const EventSource event = ReadEvent(folder);
    // The server paths are built from the name. Since two folders cannot share a name, this also
    // keeps two events from writing to the same paths.
    if (event.name != folder.filename()) Fail(event, "the folder must carry the event's name");
    const std::string server = std::string(kServerFolder) + "pfh/" + event.name + "/";
    bake.outputs.AddBytes(server + "images.json", ToBytes(ToJsonText(PlanLevels(bake, event))));
    bake.outputs.AddBytes(server + "banner_" + event.name + ".top_banner_gp", Zip(BannerBundle(bake, event)));
    bake.outputs.AddBytes(server + "balance_" + event.name + ".balance_gp", Zip(BalanceBundle(bake, event)));
    // From the day before the bake, so that the event runs whatever the day a player starts the game on.
    const sys_days start = bake.today - days(1);
    // The date and the "T" fill the first 11 characters, so the replacement swaps the 8 of the
    // time. Baked on 2026-03-10 with 5 days, the window runs from 2026-03-09T00:00:00 to
    // 2026-03-14T23:59:59, which leaves five full days counting the day of the bake.
    windows.push_back({{"EventType", kHolidayType},
                       {"TimeToStart", IsoDate(start)},
                       {"TimeToFinish", IsoDate(start + days(event.days)).replace(11, 8, "23:59:59")},
                       {"NameEvent", event.name}});
  }
  bake.outputs.AddBytes(std::string(kServerFolder) + "config.json", ToBytes(ToJsonText(windows, true)));
}

}  // namespace dotloom::bake
