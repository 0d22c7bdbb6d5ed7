/*
 * Drives the colour palette of the colouring screen through the built scene: its paging and size,
 * the look of its swatches, selection, completion marks and the glitter variant. The fixture
 * creates the workbook model, and most tests then call Open, which builds the screen, fills the
 * panel with test colours and steps frames before anything is measured. Clicks and booster changes
 * go through the panel and the shared workbook model, and the results are read back from the scene
 * nodes.
 */
#include "game/coloring/palette/colors_panel.h"

#include <gmock/gmock.h>

#include "engine/render/material.h"
#include "engine/render/screen.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/coloring/game_screen_canvas.h"
#include "game/coloring/glitter/glitter_ui.h"
#include "game/coloring/palette/color_image.h"
#include "game/coloring/workbook_model.h"
#include "game/core/app_data/app_data.h"
#include "game/data_folder_fixture.h"
#include "game/ui/scroll/skein_scroll_rect.h"

namespace dotloom {
namespace {

constexpr Color kYellow{1, 1, 0};
constexpr Color kBlack{0, 0, 0};
constexpr Color kGrey{0.5f, 0.5f, 0.5f};

// The first three colours are fixed, so index 0 is yellow, 1 black and 2 grey in tests that ask
// for three or more. Further ones vary in red: index 3 gets 0.3, while index 10 starts again at 0.
// The final resize cuts the list when count is below three.
std::vector<Color> Palette(int count) {
  std::vector<Color> colors = {kYellow, kBlack, kGrey};
  for (int i = static_cast<int>(colors.size()); i < count; ++i) colors.push_back({0.1f * (i % 10), 0.3f, 0.6f});
  colors.resize(count);
  return colors;
}

class ColorsPanelTest : public DataFolderTest {
 protected:
  // The model must exist before a test opens the panel, since the panel's first selection is
  // written into it.
  ColorsPanelTest() { WorkbookModel::Init(); }
  ~ColorsPanelTest() override { WorkbookModel::Destroy(); }

  // Frames are stepped once after the build, before the panel instance is fetched, and again after
  // Init, so that tests see the pages laid out. The 0 is the plain palette type; the glitter test
  // needs another type and so repeats these steps itself.
  Handle<ColorsPanel> Open(int colors) {
    Build(kGameScreenInCanvas);
    StepFrames(2);
    panel = ColorsPanel::Instance();
    panel->Init(Palette(colors), 0, false, false);
    StepFrames(2);
    return panel;
  }
  // Red alone is enough to tell a white number, 1, from a black one, 0.
  float NumberShade(int index) const {
    return panel->AllColorImages()[index]->GetNode()->Find("swatch/number")->GetComponent<Text>()->GetColor().r;
  }

  Handle<ColorsPanel> panel;
};

TEST(ColorsPanelRowsTest, TheRowHoldsWhatTheScreenAllows) {
  struct Case {
    float width, height;
    bool tablet;
    int buttons;
  };
  // At 1536x2048 the tablet flag makes no difference, but at a width of 300 it does: 5 buttons
  // without it and 7 with it.
  for (const Case c :
       {Case{1080, 1920, false, 5}, Case{1536, 2048, true, 7}, Case{1536, 2048, false, 7}, Case{2000, 1920, false, 9},
        Case{300, 1920, false, 5}, Case{300, 1920, true, 7}, Case{5000, 1000, false, 11}}) {
    EXPECT_EQ(ColorsPanel::GeiSizeCell(c.width, c.height, c.tablet), c.buttons) << c.width << "x" << c.height;
  }
}

TEST_F(ColorsPanelTest, TwelveColoursOnAPhoneMakePagesOfTenAndTwo) {
  Open(12);
  // Five buttons across in two rows fill a page with 10 colours, which leaves 2 for a second page
  // of a single row.
  ASSERT_EQ(panel->Pages().size(), 2u);
  EXPECT_EQ(panel->Pages()[0]->ColorImages().size(), 10u);
  EXPECT_EQ(panel->Pages()[1]->ColorImages().size(), 2u);
  EXPECT_TRUE(panel->Pages()[0]->TwoRows());
  EXPECT_FALSE(panel->Pages()[1]->TwoRows());
  EXPECT_FALSE(panel->isOneRow());
  EXPECT_EQ(panel->Points().size(), 3u);  // The booster page and two colour pages.
  const float cell = static_cast<float>(panel->ColorCellSize());
  // 1080 / 5 gives a cell of 216.
  EXPECT_NEAR(cell, 1080.0f / 5, 1);
  EXPECT_NEAR(panel->Pages()[1]->GetNode()->SizeDelta().y, cell, 1) << "a page of one row is half as high";
  // Numbers run on from page to page.
  EXPECT_EQ(panel->Pages()[1]->ColorImages()[1]->ColorIndex(), 12);
  // Element 0 is the booster page, so the colour page at index n of Pages() is scroll element n +
  // 1.
  EXPECT_EQ(panel->ScrollRect()->CurrentElement(), 1) << "it opens on the first colour page";
}

// The board looks for its lesson cell through the middle of the screen shifted by how far the palette stands aside of
// it: nothing while the palette spans the screen, and the shift once it stands aside.
TEST_F(ColorsPanelTest, TheCentreOffsetIsHowFarThePaletteStandsAsideOfTheScreensMiddle) {
  Open(12);
  EXPECT_NEAR(panel->CenterOffset(), 0, 0.5f);
  const Handle<Node> strip = World::Find("Canvas/ui/workbook/coloring_panel");
  ASSERT_TRUE(strip);
  const float before = strip->Position().x;
  strip->SetAnchoredPosition(strip->AnchoredPosition() + Vec2(100, 0));
  StepFrames(1);
  EXPECT_GT(strip->Position().x, before + 1);
  // The offset is compared with the measured move and not with the 100 set above, because anchored
  // positions need not be in the same units as Position. The check before it makes sure that the
  // strip moved, as otherwise 0 would match 0.
  EXPECT_NEAR(panel->CenterOffset(), strip->Position().x - before, 0.5f);
}

TEST_F(ColorsPanelTest, FewColoursStillMakeAPanelOfTwoRows) {
  Open(4);
  EXPECT_TRUE(panel->isOneRow());
  ASSERT_EQ(panel->Pages().size(), 1u);
  // Four colours fit in one row, yet the panel keeps the height of two: with cells of 216 that is
  // 2 * 216 + 60 = 492.
  EXPECT_NEAR(panel->GetNode()->SizeDelta().y, 2 * panel->ColorCellSize() + 60, 2);
}

TEST_F(ColorsPanelTest, ANumberIsWhiteOnDarkColoursAndBlackOnLightOnes) {
  Open(3);
  EXPECT_EQ(NumberShade(0), 0) << "yellow";
  EXPECT_EQ(NumberShade(1), 1) << "black";
  // A grey of 0.5 in every channel counts as dark here, so its number is white.
  EXPECT_EQ(NumberShade(2), 1) << "mid grey";
}

// A light swatch is outlined so that it shows on the white palette; a darker one keeps its plain disc.
TEST_F(ColorsPanelTest, OnlyLightSwatchesAreOutlined) {
  Open(4);
  const struct {
    Color color;
    bool outlined;
  } cases[] = {{{0.97f, 0.97f, 0.95f}, true}, {kYellow, true}, {kGrey, false}, {kBlack, false}};
  // The same fourth button takes each colour in turn, light ones first, so an outline left over
  // from yellow would show up as a failure on grey.
  for (const auto& [color, outlined] : cases) {
    const Handle<ColorImage> button = panel->AllColorImages()[3];
    button->Init({color, 4}, 0);
    const Handle<Image> swatch = button->GetNode()->Find("swatch")->GetComponent<Image>();
    EXPECT_EQ(swatch->Border() > 0, outlined) << color.r << " " << color.g << " " << color.b;
    EXPECT_NE(swatch->BorderColor(), Color::White()) << "the outline must show on the white panel";
  }
}

// The ring keeps the theme's colours: in the swatch's own it would vanish around a white or a black swatch.
TEST_F(ColorsPanelTest, TheProgressRingLooksTheSameAroundEverySwatch) {
  Open(3);
  const auto ring = [this](int index, std::string_view part) {
    return panel->AllColorImages()[index]->GetNode()->Find("progress")->Find(part)->GetComponent<Image>()->GetColor();
  };
  for (int index = 1; index < 3; ++index) {
    EXPECT_EQ(ring(index, "track"), ring(0, "track")) << index;
    EXPECT_EQ(ring(index, "fill_area/fill"), ring(0, "fill_area/fill")) << index;
  }
  // Equal rings could still all be black, so the ring around the black swatch at index 1 is also
  // checked against the swatch's own colour.
  EXPECT_NE(ring(1, "fill_area/fill"), kBlack);
  EXPECT_NE(ring(1, "track"), kBlack);
}

// With the glitter palette each button sparkles through a copy of its own on the palette layer, until it is switched
// off or the button goes.
TEST_F(ColorsPanelTest, TheGlitterPaletteGivesEachButtonItsOwnSparklingCopy) {
  // The glitter object and the enabled flag are set up before the screen is built, so they are in
  // place when Init gives the buttons their materials.
  const Handle<GlitterUi> glitter = Node::Create("GlitterUi")->AddComponent<GlitterUi>();
  AppData::PremPaletteEnabled.Set(true);
  Build(kGameScreenInCanvas);
  StepFrames(2);
  panel = ColorsPanel::Instance();
  panel->Init(Palette(3), ColorImage::kGlitterPaletteType, false, false);
  StepFrames(2);
  const auto materialOf = [&](int index) {
    return panel->AllColorImages()[index]->GetNode()->Find("swatch")->GetComponent<Image>()->GetMaterial();
  };
  // Looks through the layers of the palette type for one that has this very material bound.
  const auto bound = [&](const std::shared_ptr<Material>& material) {
    return std::ranges::any_of(glitter->Layers(GlitterLayerType::Palette),
                               [&](const Handle<GlitterLayerUi>& layer) { return layer->IsBound(material); });
  };
  // Holding the copies here keeps them alive after the buttons let go of them, so the layer can
  // still be asked about them later.
  std::vector<std::shared_ptr<Material>> copies;
  for (int i = 0; i < 3; ++i) copies.push_back(materialOf(i));
  for (const std::shared_ptr<Material>& copy : copies) {
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->HasKeyword("GLITTER_ON"));
    EXPECT_TRUE(bound(copy));
  }
  EXPECT_NE(copies[0], copies[1]);

  // This call toggles: the first one turns the enabled palette off, and the same call with the
  // same argument below turns it on again.
  panel->SwitchPalette(true);
  EXPECT_FALSE(AppData::PremPaletteEnabled.Get());
  EXPECT_FALSE(materialOf(0));
  EXPECT_FALSE(bound(copies[0]));

  panel->SwitchPalette(true);
  // Fetched afresh, since switching off took the earlier copy from the button.
  const std::shared_ptr<Material> again = materialOf(0);
  ASSERT_TRUE(again);
  EXPECT_TRUE(bound(again));
  panel->AllColorImages()[0]->GetNode()->Destroy();
  StepFrames();
  EXPECT_FALSE(bound(again)) << "a destroyed button leaves nothing on the layer";
}

TEST_F(ColorsPanelTest, SelectingCountsEveryChoiceButTheFirstAndFollowsTheBoosters) {
  Open(12);
  const auto& buttons = panel->AllColorImages();
  EXPECT_TRUE(buttons[0]->IsSelected());
  EXPECT_EQ(WorkbookModel::Instance()->currentColorModel.color, kYellow);
  EXPECT_EQ(panel->CountSwitchColorByPalette(), 0) << "the first selection is not the player's";

  buttons[2]->Click();
  // IndexColor counts from 1, so the button at index 2 is colour 3.
  EXPECT_EQ(panel->IndexColor(), 3);
  EXPECT_TRUE(buttons[2]->IsSelected());
  EXPECT_FALSE(buttons[0]->IsSelected());
  // With true the change is counted as a double tap and not as a palette choice, so after the
  // click above both counters stand at 1. Colour 12 lies on the second colour page, which is
  // scroll element 2.
  panel->SetColor(buttons[11]->GetColor(), true);
  StepSeconds(1);
  EXPECT_EQ(panel->ScrollRect()->CurrentElement(), 2) << "a double tap turns to the colour's page";
  EXPECT_EQ(panel->CountSwitchColorByPalette(), 1);
  EXPECT_EQ(panel->CountSwitchColorByDoubleTap(), 1);
  EXPECT_EQ(panel->CountSwitchColorByPalette(), 0) << "reading resets";

  SpecBoostersModel& boosters = WorkbookModel::Instance()->specBoostersModel;
  boosters.ChangeBombMode(true);
  EXPECT_FALSE(buttons[11]->IsSelected()) << "an armed bomb hides the selection";
  // The finder is armed without the test first switching the bomb off, and that alone must bring
  // the selection back.
  boosters.ChangeCellFinderMode(true);
  EXPECT_TRUE(buttons[11]->IsSelected());

  panel->BlockColorPanel(true);
  buttons[0]->Click();
  // The 12 is still the colour set by the double tap above.
  EXPECT_EQ(panel->IndexColor(), 12) << "a blocked palette ignores taps";
}

// A colour complete when the picture opens switches to its check mark at once; one finished in play animates to the
// same look.
TEST_F(ColorsPanelTest, ACompletedColourShowsTheSameCheckMarkWhetherItAnimatedOrNot) {
  Open(3);
  const auto part = [this](int index, std::string_view name) {
    return panel->AllColorImages()[index]->GetNode()->Find(name);
  };
  // What differs is the way to completion: the first button is completed untouched, while the
  // second is selected and given progress 3 of 4 beforehand, as in play.
  const Handle<ColorImage> atOpen = panel->AllColorImages()[1], inPlay = panel->AllColorImages()[2];
  atOpen->SetCompleted(true);
  EXPECT_FALSE(part(1, "swatch/number")->IsActiveSelf());
  EXPECT_TRUE(part(1, "swatch/mark")->IsActiveSelf());
  EXPECT_FALSE(part(1, "progress")->IsActiveSelf());

  inPlay->Click();
  inPlay->ChangeProgress(3, 4);
  inPlay->SetCompleted(true);
  // Right after the call the number is still there. It may go only during the second that is
  // stepped next.
  EXPECT_TRUE(part(2, "swatch/number")->IsActiveSelf()) << "the animation takes the number away";
  StepSeconds(1);
  EXPECT_FALSE(part(2, "swatch/number")->IsActiveSelf());
  EXPECT_TRUE(part(2, "swatch/mark")->IsActiveSelf());
  EXPECT_FALSE(part(2, "progress")->IsActiveSelf());
  EXPECT_NEAR(part(2, "swatch/mark")->LocalScale().x, part(1, "swatch/mark")->LocalScale().x, 1e-4);
  // The check before this one only proves that both marks agree; this one pins the size itself.
  EXPECT_NEAR(part(1, "swatch/mark")->LocalScale().x, 0.55f, 1e-4);
}

// A completed colour, picked again as the glitter palette allows, shows no ring; only there its mark grows.
TEST_F(ColorsPanelTest, SelectingACompletedColourShowsNoRingAndGrowsTheMarkOnlyForTheGlitterPalette) {
  Open(3);
  const Handle<ColorImage> button = panel->AllColorImages()[2];
  const Handle<Node> mark = button->GetNode()->Find("swatch/mark"), ring = button->GetNode()->Find("progress");
  // On the glitter palette a selected mark is one and a half times as large: 0.55 * 1.5 = 0.825.
  for (const auto& [glitterType, selectedScale] :
       {std::pair{0, 0.55f}, std::pair{ColorImage::kGlitterPaletteType, 0.825f}}) {
    button->Init({kGrey, 3}, glitterType);
    button->SetCompleted(true);
    button->SetSelected(true);
    EXPECT_FALSE(ring->IsActiveSelf()) << glitterType;
    EXPECT_NEAR(mark->LocalScale().x, selectedScale, 1e-4) << glitterType;
    EXPECT_NEAR(mark->LocalScale().y, selectedScale, 1e-4) << glitterType;
    button->SetSelected(false);
    EXPECT_NEAR(mark->LocalScale().x, 0.55f, 1e-4) << glitterType;
    // Clears the completed state, because the next round sets up the same button again with the
    // other palette type.
    button->SetCompleted(false);
  }
}

TEST_F(ColorsPanelTest, TheSelectedNumberGrowsAndRisesLessOnASquarishScreen) {
  struct Case {
    Vec2i screen;
    float growth, offset;
  };
  // The screen metrics are global, so they are kept here and put back at the end. The dpi stays
  // the same in both cases, which leaves the size as the only difference.
  const ScreenMetrics phone = Screen::Metrics();
  // Width over height is 0.5625 for the first screen and 0.75 for the second, the squarish one.
  for (const Case& c : {Case{{540, 960}, 26, 20}, Case{{768, 1024}, 10, 10}}) {
    Screen::Set({.size = c.screen, .dpi = phone.dpi});
    Open(3);
    const Handle<ColorImage> button = panel->AllColorImages()[1];
    const Handle<Text> number = button->GetNode()->Find("swatch/number")->GetComponent<Text>();
    const float normal = number->FontSize();
    button->Click();
    EXPECT_FLOAT_EQ(number->FontSize(), normal + c.growth) << c.screen.x;
    // OffsetMax holds the negative of the expected value, -20 on the first screen, hence the
    // minus.
    EXPECT_FLOAT_EQ(-number->GetNode()->OffsetMax().y, c.offset) << c.screen.x;
    // Selecting another button deselects this one, which must give the number its normal size
    // back.
    panel->AllColorImages()[0]->Click();
    EXPECT_FLOAT_EQ(number->FontSize(), normal);
    // Open builds a whole new screen in the next round, so the present one is removed from its
    // topmost node down, and a frame is stepped before the size changes.
    Handle<Node> top = panel->GetNode();
    while (top->Parent()) top = top->Parent();
    top->Destroy();
    StepFrames(1);
  }
  Screen::Set(phone);
}

}  // namespace
}  // namespace dotloom
