// Random play from a first launch, with pauses, links, a flapping connection and adverts of every kind filled: no
// exception escapes (in the asan build, no sanitizer speaks up either), and every so often, wherever the play has led,
// a player can get back to the library. DOTLOOM_MONKEY_SEEDS and DOTLOOM_MONKEY_INPUTS lengthen the run; each seed is a
// test of its own.
#include <gmock/gmock.h>

#include <nlohmann/json.hpp>

#include "base/files.h"
#include "engine/assets/image_codec.h"
#include "engine/native/native_bridge.h"
#include "game/catalogue/data_manager.h"
#include "game/core/app_data/app_data.h"
#include "game/core/main_manager.h"
#include "game/menu/main_menu.h"
#include "game/ui/window_manager.h"
#include "scenarios/scenario_fixture.h"

namespace dotloom {
namespace {

constexpr int kSeeds = 2;
constexpr int kInputs = 1000;
constexpr int kInputsBetweenReturns = 500;
constexpr uint64_t kFirstSeed = 7001;
constexpr int kMostStepsHome = 40;
constexpr float kSettleSeconds = 0.8f;
constexpr int kPhotoSide = 48;
// The phone's own screens, drawn over the game, which the back key leaves.
constexpr const char* kDeviceScreens[] = {"device/dialog", "device/rate_dialog", "device/help", "device/privacy"};

// Every advert has fill and the interstitials come often; the gallery hands over a photo and the camera films one.
constexpr char kDeviceFacts[] = R"({
  "ads": {
    "banner": {"fill": true},
    "interstitial": {"fill": true, "min_gap_seconds": 5, "seconds": 2.0},
    "rewarded": {"fill": true, "seconds": 2.0}
  },
  "file_chooser": {"path": "PHOTO"},
  "camera": {"v4l2": false, "image": "PHOTO"}
})";

Bitmap Photo() {
  Bitmap photo = Bitmap::Filled(kPhotoSide, kPhotoSide, {250, 200, 60, 255});
  for (int y = 0; y < kPhotoSide; ++y) {
    for (int x = 0; x < y; ++x) photo.At(x, y) = {40, 90, 220, 255};
  }
  return photo;
}

bool OnLibrary(Driver& game) {
  const nlohmann::json state = game.State();
  const Handle<WindowManager> windows = WindowManager::Instance();
  const Handle<MainMenu> menu = windows ? windows->GetMainMenu() : Handle<MainMenu>();
  return state["scene"] == MainManager::kMenuScene && state["popups"].empty() && menu && menu->IsLibraryPage() &&
         game.IsShown("tab_library") &&
         std::ranges::none_of(kDeviceScreens, [&](const char* screen) { return game.IsShown(screen); });
}

// As a player would: an advert is sat through, the back key closes the phone's dialogs and the game's popups and
// leaves a picture or the garden, and the library's tab does the rest.
void BackToLibrary(Driver& game) {
  for (int step = 0; step < kMostStepsHome; ++step) {
    if (OnLibrary(game)) return;
    const nlohmann::json state = game.State();
    if (game.IsShown("device/interstitial") || game.IsShown("device/rewarded")) {
      // It ends by itself.
    } else if (std::ranges::any_of(kDeviceScreens, [&](const char* screen) { return game.IsShown(screen); }) ||
               !state["popups"].empty() ||
               (state["scene"] != MainManager::kMenuScene && state["scene"] != "StartScene")) {
      game.Back();
    } else if (game.IsShown("tab_library")) {
      // The library's tab brings back the sub page it showed last, such as the books; the first is "New".
      const Handle<WindowManager> windows = WindowManager::Instance();
      const Handle<MainMenu> menu = windows ? windows->GetMainMenu() : Handle<MainMenu>();
      game.Tap(menu && menu->IsLibraryPage() && game.IsShown("tab_new") ? "tab_new" : "tab_library");
    }
    game.Wait(kSettleSeconds);
  }
  FAIL() << "the library cannot be reached: " << game.State().dump() << "\n" << game.Tree();
}

class MonkeyTest : public ScenarioTest, public testing::WithParamInterface<int> {
 protected:
  MonkeyTest() {
    const std::filesystem::path photo = m_folder.Path() / "photo.png";
    WriteFileAtomically(photo, EncodePng(Photo()));
    std::string facts = kDeviceFacts;
    for (size_t at; (at = facts.find("PHOTO")) != std::string::npos;) facts.replace(at, 5, photo.string());
    m_options.game.application.deviceFile = m_folder.Path() / "device.json";
    WriteFileAtomically(m_options.game.application.deviceFile, facts);
    m_options.seed = kFirstSeed + GetParam();
    NativeBridge::Called().Add(&m_listener, [this](std::string_view, std::string_view method, const NativeArguments&) {
      if (method == "ShowInterstitial" || method == "ShowRewarded") ++m_adverts;
    });
  }
  ~MonkeyTest() override {
    Close();
    AppData::Reset();
    DataManager::Reset();
  }

  Object m_listener;
  int m_adverts = 0;
};

TEST_P(MonkeyTest, RandomPlayThrowsNothingAndTheLibraryIsAlwaysBack) {
  Driver& game = Start();
  game.Run("until scene MenuScene\nuntil shown tab_library\nwait 1\n");
  const int inputs = CountFromEnvironment("DOTLOOM_MONKEY_INPUTS", kInputs);
  for (int done = 0; done < inputs && !HasFatalFailure(); done += kInputsBetweenReturns) {
    game.Monkey(std::min(kInputsBetweenReturns, inputs - done));
    game.SetOnline(true);
    BackToLibrary(game);
  }
  RecordProperty("adverts", m_adverts);
  EXPECT_EQ(nlohmann::json::parse(game.Run("state"))["scene"], MainManager::kMenuScene);
}

INSTANTIATE_TEST_SUITE_P(Seeds, MonkeyTest, testing::Range(0, CountFromEnvironment("DOTLOOM_MONKEY_SEEDS", kSeeds)));

}  // namespace
}  // namespace dotloom
