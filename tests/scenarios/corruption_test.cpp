// A played data folder, and its cloud folder, with one file at a time cut to half, emptied or scrambled: the game
// still starts and reaches its library, and only what that file held is affected. A work whose own file, step log or
// picture was damaged may be lost or repaired, and a photo's work when the photo list was; every other work keeps its
// share, and the coins stay unless their record was damaged. The short form damages one file of each kind;
// DOTLOOM_CORRUPTION=all damages every file in every way.
#include <gmock/gmock.h>

#include <fmt/format.h>

#include <nlohmann/json.hpp>
#include <random>

#include "base/files.h"
#include "engine/assets/image_codec.h"
#include "scenarios/game_process.h"
#include "support/temp_folder.h"

namespace dotloom {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using std::chrono::milliseconds;

constexpr milliseconds kLongestRun{180000};
constexpr float kSlack = 0.001f;
constexpr char kNow[] = "2026-12-29T12:00:00Z";  // Both events are on.
constexpr char kLater[] = "2026-12-29T13:00:00Z";
// When the copied files were last written: after the play and before the next start, as a real clock would have it,
// whatever the time of day at which the test runs.
constexpr std::chrono::sys_time<std::chrono::nanoseconds> kWritten =
    std::chrono::sys_days{std::chrono::year(2026) / 12 / 29} + std::chrono::minutes(12 * 60 + 30);

// The garden's season starts at the first launch, and the gallery hands over a photo.
constexpr char kFacts[] =
    R"({{"remote": {{"meta_session_start": 1}}, "camera": {{"v4l2": false}}, "file_chooser": {{"path": "{}"}}}})";
// Into the garden from its welcome at the first launch, one of its pictures coloured and placed; then a photo made
// into a picture from the gallery, and coloured in part.
constexpr char kGardenAndPhoto[] =
    "until scene MenuScene\nuntil shown \"Play\"\ntap \"Play\"\nuntil scene MetaGame\nuntil shown \"Next\"\n"
    "tap \"Next\"\nwait 1\ntap \"Next\"\nwait 1\ntap \"Let's go\"\nwait 3\n"
    "tap bubble\nuntil scene WorkbookScene\nwait 2\ndismiss\npaint 100\nwait 14\ndismiss\nuntil scene MetaGame\nwait "
    "6\n"
    "back\nuntil scene MenuScene\nwait 2\ndismiss\n"
    "tap tab_create\nwait 1\ntap \"New picture\"\nwait 1\ntap gallery\nwait 1\ntap \"Color it\"\n"
    "until scene WorkbookScene\nwait 3\ndismiss\npaint 30\ntap back\nuntil scene MenuScene\nwait 1\ndismiss\n";
constexpr char kStart[] = "until scene MenuScene\nuntil shown tab_library\nwait 2\ndismiss\n";
// The main story with a finished work, one in progress and a 3D one; the backup turned on; then the themed event
// with a finished picture, and the holiday event with its first level.
constexpr char kPlay[] =
    "open 20261220_fox\ndismiss\npaint 100\nuntil shown claim\ntap claim\nuntil gone meta_coins_winscreen\nwait 1\n"
    "tap more_pictures\nuntil scene MenuScene\nwait 1\ndismiss\n"
    "open 20261220_frog\ndismiss\npaint 30\ntap back\nuntil scene MenuScene\nwait 1\ndismiss\n"
    "open 20261213_pig_3d\ndismiss\npaint 40\nback\nuntil scene MenuScene\nwait 1\ndismiss\n"
    "tap settings_button\nuntil shown settings_window\nwait 1\nwheel 270 600 -30\nwait 1\ntap backup\nwait 1\n"
    "tap settings_window/header/done\nuntil gone settings_window\nwait 5\n"
    "link zeraduv://themedevent\nwait 3\nback\nwait 2\n"
    "open 20261101090100_ocean_reef_fish\ndismiss\npaint 100\nuntil shown claim\ntap claim\nwait 3\n"
    "link zeraduv://preparation?eventId=pfh_holiday\nwait 8\ntap \"Continue\"\nwait 1\ntap \"Continue\"\nwait 1\n"
    "tap \"OK\"\nwait 2\ntap \"Color now\"\nwait 3\ndismiss\npaint 100\nuntil shown claim\ntap claim\nwait 3\n";
constexpr char kReport[] = "works\nstate\n";
// The pictures that open from the library; the holiday event's level opens only from its own screen.
const char* const kOpened[] = {"20261220_fox", "20261220_frog", "20261213_pig_3d", "20261101090100_ocean_reef_fish"};

enum class Damage { Half, Empty, Scramble };
constexpr Damage kDamages[] = {Damage::Half, Damage::Empty, Damage::Scramble};
constexpr std::string_view kDamageNames[] = {"cut to half", "emptied", "scrambled"};

// The files of each kind that the short form damages, in turn by each way: the works' index, a work,
// a step log, the coins and the garden's placements, the settings, the cloud's index, the catalogue, the events'
// progress and configuration, the photo list and the garden's downloaded bundle.
const char* const kShortForm[] = {
    "data/Saves/swl.swl",
    "data/Saves/gameProgress.sav",
    "data/preferences.json",
    "cloud/cloudInfo.swl",
    "data/StreamingAssets/imagesFormatable.bin",
    "data/StreamingAssets/ops_events/pfh/pfh_holiday/progress.bin",
    "data/StreamingAssets/ops_events/config.json",
    "data/Photos/phl.phl",
    "data/StreamingAssets/bundles/meta_v2_gp/1.zip",
};
// Besides the photo's picture and the work files, whose names are made at random and are found from the works.
constexpr int kShortFormWorks = 2;

struct Work {
  std::string picture;
  float percent = 0;
  bool completed = false;
};
using Works = std::map<std::string, Work>;  // By work id.

Works WorksOf(const Json& listed) {
  Works works;
  for (const auto& [id, row] : listed.items()) {
    works[id] = {row.value("picture", ""), row.value("percent", 0.0f), row.value("completed", false)};
  }
  return works;
}

void Spoil(const fs::path& file, Damage damage, uint32_t seed) {
  const Bytes bytes = ReadFile(file);
  switch (damage) {
    case Damage::Half: WriteFileAtomically(file, ByteView(bytes).first(bytes.size() / 2)); break;
    case Damage::Empty: WriteFileAtomically(file, ByteView()); break;
    case Damage::Scramble: {
      std::mt19937 random(seed);
      Bytes scrambled(bytes.size());
      for (uint8_t& byte : scrambled) byte = static_cast<uint8_t>(random());
      WriteFileAtomically(file, scrambled);
      break;
    }
  }
}

class CorruptionTest : public testing::Test {
 protected:
  // One start of the game on `folder`; answers what `works` and `state` printed at the end of the script.
  std::pair<Json, Json> Run(const fs::path& folder, const std::string& script, const std::string& now) {
    GameProcess game({"--data-dir", (folder / "data").string(), "--cloud-dir", (folder / "cloud").string(), "--device",
                      Facts().string(), "--now", now, "--seed", "1"},
                     script, m_temp.Path() / "errors.txt");
    const std::optional<int> status = game.RunFor(kLongestRun);
    const std::vector<std::string> lines = game.Lines();
    if (status != 0 || lines.size() < 2) {
      ADD_FAILURE() << "the game failed (" << status.value_or(-1) << "):\n"
                    << ReadTextFile(m_temp.Path() / "errors.txt");
      return {};
    }
    return {Json::parse(lines[lines.size() - 2]), Json::parse(lines.back())};
  }

  // Plays the folder that every case starts from.
  void Play() {
    // Blocks of six colours, so that the picture has numbers enough for its lessons.
    Bitmap photo = Bitmap::Filled(480, 320, Color32{90, 160, 230, 255});
    const Color32 kBlocks[] = {{90, 160, 230, 255}, {200, 70, 40, 255},  {60, 170, 80, 255},
                               {240, 210, 60, 255}, {130, 60, 160, 255}, {40, 40, 40, 255}};
    for (int y = 0; y < photo.height; ++y) {
      for (int x = 0; x < photo.width; ++x) photo.At(x, y) = kBlocks[(x / 160 + 3 * (y / 160)) % std::size(kBlocks)];
    }
    WriteFileAtomically(m_temp.Path() / "photo.png", EncodePng(photo));
    WriteFileAtomically(Facts(), fmt::format(kFacts, (m_temp.Path() / "photo.png").string()));
    const auto [works, state] = Run(Played(), std::string(kGardenAndPhoto) + kStart + kPlay + kReport, kNow);
    m_works = WorksOf(works);
    m_coins = state.value("coins", -1);
    ASSERT_EQ(m_works.size(), 7u) << works.dump();
    ASSERT_GT(m_coins, 0);
    for (const auto& [id, work] : m_works) {
      if (work.picture.find('-') != std::string::npos) m_photo = work.picture;  // Photos are named by a uuid.
    }
    ASSERT_FALSE(m_photo.empty()) << works.dump();
  }

  // The work ids whose pictures a damaged file held: a work's own files, or its picture's.
  std::set<std::string> Held(const fs::path& file) const {
    const std::string name = file.filename().string();
    std::set<std::string> held;
    for (const auto& [id, work] : m_works) {
      if (name.starts_with(id) || name.starts_with(work.picture + ".")) held.insert(id);
      if (name == "phl.phl" && work.picture == m_photo) held.insert(id);
    }
    return held;
  }
  static bool HoldsCoins(const fs::path& file) {
    const std::string name = file.filename().string();
    return name.starts_with("gameProgress.sav") || name == "preferences.json";
  }

  // Damages one file of a copy of the played folder, starts the game on it, and opens every work it should keep.
  void Check(const fs::path& relative, Damage damage, uint32_t seed) {
    SCOPED_TRACE(fmt::format("{} {}", relative.string(), kDamageNames[static_cast<int>(damage)]));
    const fs::path folder = m_temp.Path() / "case";
    fs::remove_all(folder);
    for (const fs::path& file : Files()) {
      fs::create_directories((folder / file).parent_path());
      fs::copy_file(Played() / file, folder / file);
    }
    Spoil(folder / relative, damage, seed);
    for (const fs::path& file : Files()) {
      fs::last_write_time(folder / file, std::chrono::file_clock::from_sys(kWritten));
    }

    const std::set<std::string> held = Held(relative);
    std::string script = kStart;
    for (const auto& [id, work] : m_works) {
      if (held.contains(id) || std::ranges::find(kOpened, work.picture) == std::end(kOpened)) continue;
      script += fmt::format("open {}\nwait 1\ndismiss\nback\nuntil scene MenuScene\nwait 1\ndismiss\n", work.picture);
    }
    const auto [works, state] = Run(folder, script + kReport, kLater);
    if (works.is_null()) return;
    const Works after = WorksOf(works);
    for (const auto& [id, work] : m_works) {
      if (held.contains(id)) continue;
      const auto found = after.find(id);
      ASSERT_NE(found, after.end()) << work.picture << " was lost";
      EXPECT_GE(found->second.percent + kSlack, work.percent) << work.picture;
      EXPECT_EQ(found->second.completed, work.completed) << work.picture;
    }
    if (!HoldsCoins(relative)) EXPECT_EQ(state.value("coins", -1), m_coins);
  }

  fs::path Played() const { return m_temp.Path() / "played"; }
  fs::path Facts() const { return m_temp.Path() / "facts.json"; }
  // Every file of both folders, as paths from the played folder. The lock is a socket, and no file.
  std::vector<fs::path> Files() const {
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(Played())) {
      if (entry.is_regular_file()) {
        files.push_back(fs::relative(entry.path(), Played()));
      }
    }
    std::ranges::sort(files);
    return files;
  }

  TempFolder m_temp;
  Works m_works;
  int m_coins = 0;
  std::string m_photo;  // The photo's picture id.
};

TEST_F(CorruptionTest, EachDamagedFileCostsOnlyWhatItHeld) {
  ASSERT_NO_FATAL_FAILURE(Play());
  const char* form = std::getenv("DOTLOOM_CORRUPTION");
  if (form && std::string_view(form) == "all") {
    uint32_t seed = 0;
    const std::vector<fs::path> files = Files();
    for (const fs::path& file : files) {
      for (const Damage damage : kDamages) Check(file, damage, ++seed);
    }
    RecordProperty("files", static_cast<int>(files.size()));
    return;
  }
  std::vector<fs::path> files(std::begin(kShortForm), std::end(kShortForm));
  files.push_back(fs::path("data/StreamingAssets") / (m_photo + ".ast"));
  for (const auto& [id, work] : m_works) {
    if (files.size() < std::size(kShortForm) + 1 + kShortFormWorks && !work.completed) {
      files.push_back(fs::path("data/Saves") / (id + ".dat"));
    }
  }
  for (size_t i = 0; i < files.size(); ++i) {
    ASSERT_TRUE(fs::exists(Played() / files[i])) << files[i];
    Check(files[i], kDamages[i % std::size(kDamages)], static_cast<uint32_t>(i + 1));
  }
}

}  // namespace
}  // namespace dotloom
