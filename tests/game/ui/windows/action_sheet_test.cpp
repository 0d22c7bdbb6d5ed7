/*
 * Tests the sheet that offers actions for a saved picture: which choices a mode shows, when an
 * answer is reported, how the sheet slides, and what its preview displays. The fixture opens the
 * sheet, gathers its results and keeps hold of the overlay, whose opacity tells how far the slide
 * has come. The last two tests differ: one builds a sharing sheet from its own markup, the other
 * calls the function that turns an answer into an action and a report, with no sheet at all.
 * Openings follow one another on the same sheet, so leftovers from the previous one would show.
 */
#include "game/ui/windows/action_sheet_popup.h"

#include <gmock/gmock.h>

#include "engine/native/native_bridge.h"
#include "engine/render/material.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "game/services/analytics_manager.h"
#include "windows_fixture.h"

namespace dotloom {
namespace {

using testing::ElementsAre;

// The shipped sheet of a saved picture.
class ActionSheetTest : public WindowsTest {
 protected:
  Handle<ImageActionSheetPopup> Open(ActionSheetPopup::Mode mode, const ImagePreviewData& data = {}) {
    const Handle<ImageActionSheetPopup> sheet = Create<ImageActionSheetPopup>(UiElementType::ImageActionSheetPopup);
    sheet->Init(data, [this](ActionSheetResult result) { results.push_back(result); }, mode);
    overlay = sheet->GetNode()->Find("overlay")->GetComponent<Image>();
    // Lets the opening slide finish, so callers start from a sheet at rest. A test that wants to
    // look midway creates the sheet itself instead.
    Settle();
    return sheet;
  }
  // Raises the event directly, without a pointer, so nothing lying over the button and no sliding
  // sheet can hold the click back. Whether a click counts is then up to the sheet.
  static void Click(std::string_view path) { World::Find(path)->GetComponent<Button>()->OnClick.Raise(); }
  float OverlayAlpha() const { return overlay->GetColor().a; }

  std::vector<ActionSheetResult> results;
  Handle<Image> overlay;
};

TEST_F(ActionSheetTest, EachModeOffersItsChoices) {
  using Mode = ActionSheetPopup::Mode;
  struct Case {
    Mode mode;
    bool restart, restartAgain, remove;
  };
  // The two restart buttons are separate nodes: WithoutDelete hides the usual one and shows
  // restart_again, and it is the only mode here that does so.
  for (const Case& c : {Case{Mode::Default, true, false, true}, Case{Mode::WithoutDelete, false, true, false},
                        Case{Mode::WithoutRestart, false, false, true}, Case{Mode::ShareImage, false, false, true}}) {
    const Handle<Node> sheet = Open(c.mode)->GetNode()->Find("sheet");
    const auto shown = [&](std::string_view path) { return sheet->Find(path)->IsActiveSelf(); };
    EXPECT_TRUE(shown("continue/button")) << EnumName(c.mode);
    EXPECT_EQ(shown("restart/button"), c.restart) << EnumName(c.mode);
    // The separator has to follow its button, or a hidden choice would leave a stray line behind.
    EXPECT_EQ(shown("restart/separator"), c.restart) << EnumName(c.mode);
    EXPECT_EQ(shown("restart_again/button"), c.restartAgain) << EnumName(c.mode);
    EXPECT_EQ(shown("delete/button"), c.remove) << EnumName(c.mode);
    EXPECT_EQ(shown("delete/separator"), c.remove) << EnumName(c.mode);
    // Closed and settled before the next mode, so that each opening starts from a closed sheet.
    Click("sheet/close");
    Settle();
  }
}

TEST_F(ActionSheetTest, AChoiceIsReportedBeforeTheSheetSlidesAway) {
  std::vector<bool> popupStates;
  manager->ChangePopupState.Add(manager, [&](bool open) { popupStates.push_back(open); });
  for (const auto& [button, expected] : {std::pair{"continue/button", ActionSheetResult::Continue},
                                         {"restart/button", ActionSheetResult::Restart},
                                         {"delete/button", ActionSheetResult::Delete},
                                         {"sheet/cancel", ActionSheetResult::Cancel},
                                         {"sheet/close", ActionSheetResult::Close}}) {
    results.clear();
    popupStates.clear();
    const Handle<ImageActionSheetPopup> sheet = Open(ActionSheetPopup::Mode::Default);
    EXPECT_FLOAT_EQ(OverlayAlpha(), 0.6f);
    EXPECT_TRUE(sheet->Material);
    Click(button);
    // The sheet is still active at this point and the event does reach it, yet the result list
    // below must hold the first answer alone.
    Click("continue/button");  // A second tap while the sheet slides away.
    ASSERT_THAT(results, ElementsAre(expected)) << button;
    EXPECT_FLOAT_EQ(OverlayAlpha(), 0.6f) << "the callback runs before the slide";
    // The manager lets go of the sheet at once, while it is still visible and about to slide.
    EXPECT_EQ(UIManager::Instance().GetTopPopup(), nullptr);

    StepSeconds(0.15f);
    // Partway through: the sheet must stay active or the slide could not be seen. After 0.35
    // seconds in all it is switched off.
    EXPECT_TRUE(sheet->IsActiveAndEnabled());
    EXPECT_GT(OverlayAlpha(), 0);
    EXPECT_LT(OverlayAlpha(), 0.6f);
    StepSeconds(0.2f);
    EXPECT_FALSE(sheet->GetNode()->IsActiveSelf());
    EXPECT_FLOAT_EQ(OverlayAlpha(), 0);
    EXPECT_EQ(sheet->Material, nullptr) << "the preview is freed once closed";
    // Filled by the manager's event, which must have announced the closing by the end of the
    // slide.
    EXPECT_THAT(popupStates, testing::Contains(false));
  }
  // Still holds the result of the last pass, so neither the slide nor its end has reported a
  // second time.
  EXPECT_EQ(results.size(), 1u);
}

TEST_F(ActionSheetTest, TheSheetRisesFromBelowAsThePreviewGrows) {
  const Handle<ImageActionSheetPopup> sheet = Open(ActionSheetPopup::Mode::Default);
  const Handle<Node> row = World::Find("image_action_sheet/sheet");
  const Handle<Node> preview = World::Find("image_action_sheet/preview");
  const float restingY = -56;  // As the template places it.
  const float height = row->SizeDelta().y;
  // Guards the checks below: with a height near zero, the start and the end of the slide would be
  // the same place.
  ASSERT_GT(height, 400);
  EXPECT_FLOAT_EQ(row->AnchoredPosition().y, restingY);

  sheet->SetShowAnimTime(0);
  // Time zero is the start of the slide, one full height below the resting place: a height of 500
  // would give -556. The preview starts at half size and fully transparent.
  EXPECT_FLOAT_EQ(row->AnchoredPosition().y, restingY - height);
  EXPECT_FLOAT_EQ(preview->LocalScale().x, 0.5f);
  EXPECT_FLOAT_EQ(preview->GetComponent<CanvasGroup>()->Alpha(), 0);
  EXPECT_FLOAT_EQ(OverlayAlpha(), 0);

  // A second open slides the same way, and reports itself open only at its end.
  Click("sheet/close");
  Settle();
  bool opened = false;
  sheet->OnOpen.Add(sheet, [&] { opened = true; });
  Open(ActionSheetPopup::Mode::Default);
  EXPECT_TRUE(opened);
  // Cleared because the opening above has already set it; the next one must set it anew.
  opened = false;
  Click("sheet/close");
  Settle();
  // Created without the helper, which would wait out the slide. The checks at 0.15 seconds
  // therefore find the sheet between its two ends and not yet reported open.
  Create<ImageActionSheetPopup>(UiElementType::ImageActionSheetPopup);
  StepSeconds(0.15f);
  EXPECT_FALSE(opened);
  EXPECT_GT(row->AnchoredPosition().y, restingY - height);
  EXPECT_LT(row->AnchoredPosition().y, restingY);
  StepSeconds(0.2f);
  EXPECT_TRUE(opened);
  EXPECT_FLOAT_EQ(row->AnchoredPosition().y, restingY);
  EXPECT_FLOAT_EQ(preview->LocalScale().x, 1);
  EXPECT_FLOAT_EQ(OverlayAlpha(), 0.6f);
}

TEST_F(ActionSheetTest, ThePreviewComposesThePictureWithItsWork) {
  const auto picture = Texture::Create(48, 60);
  const auto work = Texture::Create(48, 60);
  const auto filter = Texture::Create(8, 8);
  // The list holds no frames. It is enough that the pointer is set for the picture to be passed on
  // as animated.
  const auto frames = std::make_shared<const std::vector<AnimationFrame>>();
  const ImagePreviewData still{.Texture = picture, .ResTexture = work, .FilterTexture = filter};

  Handle<ImageActionSheetPopup> sheet = Open(ActionSheetPopup::Mode::Default, still);
  // Looked up once and used again after the sheet has been closed and reopened, which works
  // because the nodes are kept between openings.
  const Handle<RawImage> image = World::Find("preview/frame/picture")->GetComponent<RawImage>();
  const Handle<RawImage> filtered = World::Find("preview/frame/filter")->GetComponent<RawImage>();
  ASSERT_TRUE(sheet->Material);
  EXPECT_EQ(sheet->Material->GetShader()->Name(), ActionSheetPopup::kPreviewShader);
  EXPECT_EQ(image->GetMaterial(), sheet->Material);
  EXPECT_EQ(sheet->Material->GetTexture(), picture);
  EXPECT_EQ(sheet->Material->GetTexture(ActionSheetPopup::ResTexId), work);
  // The picture is not marked as completed, so the shader is told not to show the result.
  EXPECT_EQ(sheet->Material->GetFloat(ActionSheetPopup::ShowResultId), 0);
  EXPECT_TRUE(filtered->IsEnabled());
  EXPECT_EQ(filtered->GetTexture(), filter);
  // The size of the picture, not that of the 8 by 8 filter, sets the part that is shown: 48 / 120
  // is 0.4 across and 60 / 120 is 0.5 up.
  EXPECT_EQ(filtered->UvRect(), Rect::FromCorners({0, 0}, {48.0f / 120, 60.0f / 120}));
  Click("sheet/close");
  Settle();

  // An animated picture shows its own frames: the work's cells only matter once it is finished.
  for (const bool completed : {false, true}) {
    sheet =
        Open(ActionSheetPopup::Mode::Default, {.Texture = picture, .GifTextures = frames, .IsCompleted = completed});
    // This opening passes no work texture, so the one from the still picture must be gone from the
    // material.
    EXPECT_EQ(sheet->Material->GetTexture(ActionSheetPopup::ResTexId), nullptr);
    EXPECT_EQ(sheet->Material->GetFloat(ActionSheetPopup::ShowResultId), completed ? 1 : 0);
    EXPECT_FALSE(filtered->IsEnabled());
    Click("sheet/close");
    Settle();
  }
}

// An unfinished mystery picture must not give itself away in the sheet: its cover stands in for the preview.
TEST_F(ActionSheetTest, AMysteryPictureKeepsItsCoverInThePreview) {
  const auto picture = Texture::Create(60, 60);
  // The mystery pass comes first, so the second one also shows that an ordinary picture gets its
  // preview back and the cover goes.
  for (const bool mystery : {true, false}) {
    Open(ActionSheetPopup::Mode::Default, {.Texture = picture, .ResTexture = picture, .IsMysteryEnabled = mystery});
    const Handle<Node> frame = World::Find("preview/frame");
    EXPECT_EQ(frame->Find("picture")->GetComponent<RawImage>()->IsEnabled(), !mystery);
    EXPECT_EQ(frame->Find("mystery/cover")->GetComponent<Image>()->IsEnabled(), mystery);
    Click("sheet/close");
    Settle();
  }
}

TEST_F(ActionSheetTest, ASharingSheetWidensItsPictureOnceOnATablet) {
  const Handle<SharingActionSheetPopup> sheet = Build(R"(
    <Node name="share" anchor="stretch">
      <SharingActionSheetPopup shareButton="#share_button" imageContainer="#container" previewImage="#container/picture"/>
      <Node name="container" anchor="stretch" inset="40 0 30 0"><Node name="picture"><RawImage/></Node></Node>
      <Include template="ui/button" name="share_button" label="Share"/>
    </Node>)",
                                                      popups)
                                                    ->GetComponent<SharingActionSheetPopup>();
  const Handle<Node> container = sheet->GetNode()->Find("container");
  const auto picture = Texture::Create(4, 4);
  std::vector<ActionSheetResult> chosen;
  const auto report = [&](ActionSheetResult result) { chosen.push_back(result); };

  sheet->Init({.Texture = picture}, report, ActionSheetPopup::Mode::Default);
  // The markup's insets are 40 on the left and 30 on the right. The right one appears as a
  // negative offset, so the tablet values below, 80 and -60, are both twice the original.
  EXPECT_EQ(container->OffsetMin().x, 40) << "a phone keeps the insets";
  EXPECT_FALSE(sheet->GetNode()->Find("share_button")->IsActiveSelf());

  Canvas::SetTablet(true);
  // Two openings of one sheet: widening from the current offsets instead of the original ones
  // would give 160 and -120 the second time.
  for (int open = 0; open < 2; ++open) {
    sheet->Init({.Texture = picture}, report, ActionSheetPopup::Mode::ShareImage);
    EXPECT_EQ(container->OffsetMin().x, 80);
    EXPECT_EQ(container->OffsetMax().x, -60);
  }
  // The override holds for all canvases, so it is lifted before the test ends. The checks above do
  // not abort on failure, so this line is reached even if one of them fails.
  Canvas::SetTablet(std::nullopt);
  EXPECT_EQ(container->Find("picture")->GetComponent<RawImage>()->GetTexture(), picture);
  // The first opening, in the default mode, hid this button; the sharing mode has to bring it
  // back.
  EXPECT_TRUE(sheet->GetNode()->Find("share_button")->IsActiveSelf());
  sheet->GetNode()->Find("share_button")->GetComponent<Button>()->OnClick.Raise();
  EXPECT_THAT(chosen, ElementsAre(ActionSheetResult::Share));
}

// A saved picture's answer runs its action with its report, in the order the list asks for; an answer whose action
// the list leaves out (a photo with nothing to restart, a book that deletes nothing) is neither run nor reported,
// but a cancel is always reported.
TEST_F(ActionSheetTest, APictureAnswerRunsItsActionBesideItsReport) {
  std::vector<std::string> log;
  NativeBridge::Register(manager, AnalyticsManager::kWrapperClass, AnalyticsManager::kSendMethod,
                         [&](const std::string& name, const std::optional<std::string>& json) {
                           if (name != "game_menu_action" || !json) return;
                           // The search text is 10 characters long, so adding 10 lands on the
                           // first letter of the value. From {"action":"restart"} the cut up to
                           // the next quote gives restart.
                           const size_t at = json->find(R"("action":")") + 10;
                           log.push_back("report " + json->substr(at, json->find('"', at) - at));
                         });
  // The actions write to the same log as the reports, which is what makes their order comparable.
  // They refer to the local log and so must not outlive this test.
  const auto run = [&](const char* name) { return [&log, name] { log.emplace_back(name); }; };
  const PictureSheetActions all{
      .restart = run("restart"), .continueWork = run("load"), .remove = run("delete"), .cancel = run("close preview")};
  PictureSheetActions loadFirst = all;
  // Differs from the full set in this flag alone, so the swapped order of load and report below
  // can come from nothing else.
  loadFirst.continueReportedFirst = false;
  struct Case {
    ActionSheetResult result;
    // A reference, so the action sets have to be named variables that live as long as the table,
    // as the three above and below are.
    const PictureSheetActions& actions;
    std::vector<std::string> expected;
  };
  const PictureSheetActions none{};
  // Deleting runs its action without a report. Cancel is reported under the word close, while the
  // Close answer does nothing at all, even with a full set of actions.
  for (const Case& c : {
           Case{ActionSheetResult::Restart, all, {"report restart", "restart"}},
           Case{ActionSheetResult::Continue, all, {"report continue", "load"}},
           Case{ActionSheetResult::Continue, loadFirst, {"load", "report continue"}},
           Case{ActionSheetResult::Delete, all, {"delete"}},
           Case{ActionSheetResult::Cancel, all, {"report close", "close preview"}},
           Case{ActionSheetResult::Close, all, {}},
           Case{ActionSheetResult::Restart, none, {}},
           Case{ActionSheetResult::Delete, none, {}},
           Case{ActionSheetResult::Cancel, none, {"report close"}},
       }) {
    log.clear();
    AnswerPictureSheet(c.result, c.actions);
    EXPECT_EQ(log, c.expected) << EnumName(c.result);
  }
}

}  // namespace
}  // namespace dotloom
