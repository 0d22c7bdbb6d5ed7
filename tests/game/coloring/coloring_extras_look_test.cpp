// How the board's mystery cover, the board's glitter and the first picture's tutorials look, through real drawing.
// With DOTLOOM_SHOTS set to a folder, the shots are written there as PNG files.
#include <gmock/gmock.h>

#include <cstdlib>
#include <fstream>

#include "base/clock.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "engine/ui/graphic.h"
#include "game/analytics_stand_in.h"
#include "game/catalogue/records/image_info.h"
#include "game/coloring/board_fixture.h"
#include "game/coloring/camera_manager.h"
#include "game/coloring/glitter/glitter_facade.h"
#include "game/coloring/glitter/glitter_ui.h"
#include "game/coloring/mystery/mystery_view.h"
#include "game/coloring/number_coloring.h"
#include "game/coloring/palette/colors_panel.h"
#include "game/coloring/tutorial/tutorial_manager.h"
#include "game/coloring/tutorial/tutorial_window.h"
#include "game/coloring/workbook_model.h"
#include "game/core/app_data/app_data.h"
#include "game/services/analytics_manager.h"
#include "game/ui/window_manager.h"

namespace dotloom {
namespace {

constexpr Color32 kRed{230, 40, 40, 255};
constexpr Color32 kBlue{40, 90, 230, 255};

// The ids in here bind the parts together: the board finds its camera manager and mystery view by
// "#rig" and "#mystery", and the tests look up "mystery" and "Canvas" by name, so a renamed node
// has to be renamed everywhere. The cover sits at z -2, between the camera at z -10 and the board
// at 0.
constexpr std::string_view kScene = R"(
<Node name="workbook">
  <Node name="camera" pos="0 0 -10"><Camera orthographic="true" background="#F7F6FB" main="true"/></Node>
  <Node name="Canvas" anchor="stretch"><Canvas/>
    <Node name="area" anchor="stretch-top" pos="0 -200" size="0 1200"/>
    <Node name="popups" anchor="stretch"/>
    <WindowManager popupParent="#popups" canvas="#."/>
  </Node>
  <Node name="rig"><CameraManager camera="#camera" canvas="#Canvas" cameraSpace="#Canvas/area"/></Node>
  <Node name="board"><NumberColoring cameraManager="#rig" mystery="#mystery"/>
    <Node name="mystery"><MysterySpriteRendererView renderer="#cover"/>
      <Node name="cover" pos="0 0 -2"><SpriteRenderer material="unlit queue=3010"/></Node>
    </Node>
  </Node>
</Node>)";

// The glitter facade, the workbook model and the app data are static and outlive a test. The
// constructor therefore sets them up from a known state, and the destructor clears them so that
// nothing leaks into the next test.
class ColoringExtrasLookTest : public BoardTest {
 protected:
  ColoringExtrasLookTest() : BoardTest({540, 960}) {
    WorkbookModel::Init();
    GlitterFacade::Reset();
    // With no saved work to consult, the picture's own record decides whether it glitters.
    GlitterFacade::SetSavedWorkSource([](const ImageInfo&) { return nullptr; });
    GlitterFacade::SetLocalConfig(GlitterConfig(*GlitterData::GetDefault()));
  }
  ~ColoringExtrasLookTest() override {
    WorkbookModel::Destroy();
    GlitterFacade::Reset();
    AppData::Reset();
  }

  // A 20 x 20 picture, red on the left and blue on the right; coloured in already when asked.
  void Open(bool glitters, bool coloured) {
    const int side = 20;
    // Columns 0 to 9 are red and 10 to 19 blue; the row plays no part.
    const auto colorOf = [](int x, int) { return x < side / 2 ? kRed : kBlue; };
    // Stays empty for a board that is still to be coloured. Otherwise it holds the finished
    // picture as a PNG, made with the same colour function as the board, so the two agree cell by
    // cell.
    std::optional<Bytes> done;
    if (coloured) {
      Bitmap full = Bitmap::Filled(side, side);
      for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) full.At(x, y) = colorOf(x, y);
      done = EncodePng(full);
    }
    OpenBoard(kScene, "20240101_look", side, side, colorOf, glitters, done);
  }

  // Samples a tenth of the height away from the exact middle: in a shot of 540 x 960 that is the
  // pixel (270, 576).
  Color32 Centre(const Bitmap& shot) const { return shot.At(shot.width / 2, shot.height / 2 + shot.height / 10); }
  // Stands after the end of the default glitter test, so the config's winner counts. As a member
  // it is in place before the constructor's body runs.
  ManualClock clock{DateTime(2024, 6, 1)};
};

TEST_F(ColoringExtrasLookTest, MysteryCoverFadesAsThePlayerZoomsIn) {
  Open(false, false);
  auto mystery = board->GetNode()->Find("mystery")->GetComponent<MysterySpriteRendererView>();
  // Takes the picture's side, the same 20 that Open gives the board, as does the call for the
  // percents below.
  mystery->Init(20);
  const auto percents = mystery->FadePercents(20);
  // The percents count along the range from zoom 1 to the largest zoom, so 0 means zoom 1 and 100
  // means MaxZoom. The camera needs both ends before the first zoom below.
  camera->SetMinPercentZoomToActivateFadeMystery(percents->first);
  camera->SetMaxPercentZoomToDeactivateFadeMystery(percents->second);
  camera->ChangeZoom(1);
  const Bitmap covered = Shoot();
  Save(covered, "mystery_covered.png");
  const float start = percents->first, finish = percents->second;
  // Dividing the sum by 200 gives the middle of the two percents as a share. With 20 and 60 and a
  // largest zoom of 11, that is 1 + 0.4 * 10 = 5.
  camera->ChangeZoom(1 + (start + finish) / 200 * (camera->MaxZoom() - 1));
  const Bitmap half = Shoot();
  Save(half, "mystery_half.png");
  // Goes a twentieth beyond the end of the fade, so that rounding can't leave a trace of the
  // cover. With the same numbers, 1 + 0.6 * 10 * 1.05 = 7.3.
  camera->ChangeZoom(1 + finish / 100 * (camera->MaxZoom() - 1) * 1.05f);
  const Bitmap gone = Shoot();
  Save(gone, "mystery_gone.png");
  EXPECT_NEAR(camera->AlphaMystery(), 0, 1e-4);
  EXPECT_NE(Centre(covered), Centre(gone));
  EXPECT_NE(Centre(half), Centre(gone));
  EXPECT_NE(Centre(half), Centre(covered));
}

TEST_F(ColoringExtrasLookTest, GlitterPicturesSparkle) {
  Open(true, true);
  camera->ChangeZoom(1.4f);
  // Gives the sparks time to appear before the first shot; the half second further down then lets
  // them move on.
  StepSeconds(1.5f);
  const Bitmap first = Shoot();
  Save(first, "glitter_first.png");
  StepSeconds(0.5f);
  const Bitmap later = Shoot();
  Save(later, "glitter_later.png");
  // The same coloured board, yet the noise and sparks move: many pixels change, some towards white.
  int changed = 0, bright = 0;
  for (size_t i = 0; i < first.pixels.size(); ++i) {
    if (first.pixels[i] != later.pixels[i]) ++changed;
    const Color32 p = later.pixels[i];
    if (p.r > 240 && p.g > 200 && p.b > 200) ++bright;
  }
  EXPECT_GT(changed, 1000);
  EXPECT_GT(bright, 10);
}

TEST_F(ColoringExtrasLookTest, GlitterPreviewsSparkleThroughTheSharedLayers) {
  // Has to exist before the preview is set up, because the facade binds the preview's material to
  // the layers of this component.
  Node::Create("GlitterUi")->AddComponent<GlitterUi>();
  const Handle<Node> canvas = Build(R"(<Node anchor="stretch"><Canvas/>
      <Node name="preview" size="400 400"><Image color="#E62828"/></Node></Node>)");
  const auto image = canvas->Find("preview")->GetComponent<Graphic>();
  // The glitter keyword goes on the material itself, so the image gets one of its own rather than
  // one that other graphics may use.
  image->SetMaterial(Material::Create());
  ImageInfo picture;
  picture.Id = "20240101_preview";
  // Both this date, which is later than the default finish of 2023-10-01, and the flag below are
  // needed for the default winner to apply.
  picture.PublicDate = 20240101;
  picture.Glitters = true;
  GlitterFacade::SetupGlitterOnPreview(picture, image->GetMaterial());
  ASSERT_TRUE(image->GetMaterial()->HasKeyword("GLITTER_ON"));
  StepSeconds(1);
  const Bitmap first = Shoot();
  Save(first, "preview_glitter.png");
  StepSeconds(0.5f);
  const Bitmap later = Shoot();
  int changed = 0;
  // Each comparison adds 0 or 1, so the sum is the number of pixels that differ.
  for (size_t i = 0; i < first.pixels.size(); ++i) changed += first.pixels[i] != later.pixels[i];
  EXPECT_GT(changed, 500);
}

TEST_F(ColoringExtrasLookTest, FirstPictureShowsTheHowToWindowThenTheZoomHint) {
  Open(false, false);
  auto window = UIManager::Instance().CreateNewUIElement<TutorialWindow>(UiElementType::Tutorial2D);
  ASSERT_TRUE(window);
  StepFrames(2);
  window->Init("picture", "2D");
  StepSeconds(3);
  Save(Shoot(), "tutorial_window.png");
  // The window is closed and given a second to go before the hints are built, so the second shot
  // shows the hint without it.
  window->CloseButtonClick();
  StepSeconds(1);

  Handle<Node> hints = Build(R"(<Include template="coloring/tutorial_hints"/>)", root->Find("Canvas"));
  auto manager = hints->GetComponent<TutorialManager>();
  auto palette = Node::Create("palette")->AddComponent<ColorsPanel>();
  manager->SetColorsPanel(palette);
  StepFrames(3);
  // Raised by hand in place of a player who opens a page of colours. The palette is a bare
  // component without pages, and the manager has to know it before this event comes.
  palette->OnColorPageIndexOpened.Raise(1);
  StepSeconds(1.5f);
  const Bitmap shot = Shoot();
  Save(shot, "zoom_hint.png");
  EXPECT_EQ(manager->ActiveTutor(), TutorType::Zoom);
}

}  // namespace
}  // namespace dotloom
