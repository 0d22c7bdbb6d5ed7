/*
 * Opens the library at 1080 by 1920, fills its list with 1000 pictures, gives each bound cell a
 * thumbnail and holds the resulting frame to a limit of draw calls. The order matters: cells need
 * pictures before textures can be delivered to them, and the frame must be shot before its
 * statistics are read.
 */
#include <fmt/format.h>

#include "base/files.h"
#include "engine/platform/application.h"
#include "engine/render/texture.h"
#include "game/analytics_stand_in.h"
#include "game/core/app_data/app_data.h"
#include "game/menu/main_menu.h"
#include "game/menu/screen/library_page_view.h"
#include "game/menu/tabs/library_tabs.h"
#include "game/ui/window_manager.h"
#include "support/gl_fixture.h"
#include "support/temp_folder.h"

namespace dotloom {
namespace {

constexpr int kMostDrawCalls = 60;
constexpr int kThumbnailSide = 32;

class MenuDrawTest : public GlTest {
 protected:
  MenuDrawTest() : GlTest({1080, 1920}) { Application::Configure({.dataFolder = folder.Path()}); }
  ~MenuDrawTest() override {
    MainMenu::CurrentImagesInfo.clear();
    World::Reset();
    AppData::Reset();
    Application::Configure({});
  }

  TempFolder folder;
  AnalyticsStandIn analytics;
};

// The whole library page with a full screen of thumbnails, each a texture of its own.
TEST_F(MenuDrawTest, TheLibraryPageIsDrawnInFewCalls) {
  Template::LoadScene("MenuScene").InstantiateRoots();
  StepFrames();
  const Handle<WindowManager> windows = WindowManager::Instance();
  ASSERT_TRUE(windows);
  windows->OpenMainMenu()->Init(MainMenuPage::Library, false);
  StepFrames();

  auto catalogue = std::make_shared<ImagesInfo>();
  for (int index = 0; index < 1000; ++index) {
    auto picture = std::make_shared<ImageInfo>();
    picture->Id = fmt::format("20240101_{}", index);
    catalogue->Add(std::move(picture));
  }
  const Handle<NewView> list = windows->GetMainMenu()->GetLibraryPageView()->GetNewView();
  list->Init(catalogue, true);
  StepSeconds(0.5f);
  for (const auto& cell : list->Elements()) {
    auto* library = dynamic_cast<LibrarySubPageViewElement*>(cell.Get());
    // Cells of another type, or with no picture bound, have no id to answer for and are passed
    // over.
    if (!library || !library->GetImageInfo()) continue;
    const auto texture = Texture::Create(kThumbnailSide, kThumbnailSide);
    std::vector<Color32> pixels(kThumbnailSide * kThumbnailSide, Color32{255, 140, 40, 255});
    texture->SetPixels(pixels);
    // The answer carries the cell's own picture id, since a cell ignores a texture meant for
    // another picture.
    library->OnTexture(true, library->GetImageInfo()->Id, texture);
  }
  const Bitmap screen = Shoot();
  // The image is written only when DOTLOOM_SHOTS is set. This local folder hides the fixture's
  // member of the same name.
  if (const char* folder = std::getenv("DOTLOOM_SHOTS")) {
    WriteFileAtomically(std::filesystem::path(folder) / "library_page.png", EncodePng(screen));
  }
  EXPECT_LE(Device().LastFrame().drawCalls, kMostDrawCalls);
  RecordProperty("drawCalls", Device().LastFrame().drawCalls);
  // A frame that drew nothing would also meet the upper limit.
  EXPECT_GT(Device().LastFrame().drawCalls, 0);
}

}  // namespace
}  // namespace dotloom
