/*
 * Plays the celebration over a finished picture and then opens the win window. AnimateWin finds
 * out whether the 3D scene is active, takes its widgets from the open workbook and starts
 * AnimateRoutine, which hides the panels, zooms out, shows a message and replays the colouring.
 * SkipClick can cut that routine short, so it repeats the steps with which the routine would have
 * ended. Both paths go through OpenWinScreen, where m_finished lets the window open once a run,
 * and both lift the block on saving that AnimateWin has set.
 */
#include "game/winscreen/win_screen.h"

#include <algorithm>
#include <stdexcept>

#include "base/log.h"
#include "base/random.h"
#include "base/strings.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/texture.h"
#include "engine/scene/fields.h"
#include "engine/scene/node.h"
#include "engine/scene/time.h"
#include "engine/scene/world.h"
#include "engine/tasks/waits.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/text.h"
#include "game/coloring/camera_manager.h"
#include "game/coloring/number_coloring.h"
#include "game/coloring/session/new_workbook.h"
#include "game/coloring/session/new_workbook_manager.h"
#include "game/coloring/tutorial/tutorial_manager.h"
#include "game/core/scene_names.h"
#include "game/saves/history.h"
#include "game/sdk/ads_wrapper.h"
#include "game/services/analytics_manager.h"
#include "game/ui/localization/localization_manager.h"
#include "game/ui/window_manager.h"
#include "game/voxel/game_controller.h"
#include "game/voxel/new_workbook_3d.h"
#include "game/winscreen/rules/replay_painter.h"

namespace dotloom {

namespace {

constexpr char kScreen[] = "win_screen";
// The board's result shader, which takes the board's glitter.
constexpr char kReplayShader[] = "My/VertexColorBlend";

Vec2 Lerp(Vec2 from, Vec2 to, float t) { return from + (to - from) * t; }

}  // namespace

DOTLOOM_COMPONENT(WinScreen)

void WinScreen::Describe(Fields& fields) {
  fields("cameraManager", m_cameraManager)("winParticles", m_winParticles)("skipButtonGroup", m_skipButtonGroup);
  fields("skipButton", m_skipButton)("winProgressMesh", m_winProgressMesh);
}

void WinScreen::OnCreate() { Sole<WinScreen>::Register(this, IfOneLives::Replace); }

void WinScreen::OnDestroy() { Sole<WinScreen>::Forget(this); }

std::string WinScreen::PickMessage(const std::string& lines) {
  const std::vector<std::string> pieces = Split(lines, ',');
  if (pieces.empty()) return {};
  std::string piece = pieces[Random::Range(0, static_cast<int>(pieces.size()))];
  // The list is written with a space after the comma: "Great, Super" splits into "Great" and "
  // Super". One leading space is dropped; further ones would stay.
  if (piece.starts_with(' ')) piece.erase(0, 1);
  return piece;
}

std::string WinScreen::GetRandomMessage() {
  return PickMessage(LocalizationManager::Instance().GetString("congratz_words", true));
}

void WinScreen::SetViewCongratulationText(bool view) {
  // AnimateWin takes the text from the open workbook; while there is none, the call does nothing.
  if (textTransform) textTransform->GetNode()->SetActive(view);
}

// Shows a message at once, without the fade and scaling of AnimateText.
void WinScreen::DebugInit() {
  if (!textTransform) return;
  textTransform->GetNode()->SetActive(true);
  textTransform->SetText(GetRandomMessage());
  m_titleMessage = textTransform->GetText();
}

void WinScreen::AnimateWin() {
  // Has to be set first: the helpers called below and the whole routine choose their 2D or 3D
  // branch by it.
  is3d = World::IsActiveScene(scenes::kGame);
  const Handle<WindowManager> windows = WindowManager::Instance();
  if (is3d) {
    newWorkbook3d = windows ? windows->GetOpenWorkbook3D() : nullptr;
    if (newWorkbook3d) {
      m_coloringPanel = newWorkbook3d->ColorPanelContent();
      m_topPanel = newWorkbook3d->TopPanel();
      textTransform = newWorkbook3d->CongratulationText();
      m_centreButton = newWorkbook3d->CentrateButton();
    }
  } else {
    newWorkbook = windows ? windows->GetOpenWorkbook() : nullptr;
    if (newWorkbook) {
      // The palette's card goes with its content, so the page's colour reaches the bottom of the screen.
      m_coloringPanel = newWorkbook->ColoringPanel() ? newWorkbook->ColoringPanel() : newWorkbook->ColorPanelContent();
      m_topPanel = newWorkbook->TopPanel();
      m_centreButton = newWorkbook->CentrateButton();
      const Handle<Node> text = newWorkbook->CongratulationText();
      textTransform = text ? text->GetComponent<Text>() : Handle<Text>{};
    }
  }
  AdsWrapper::Instance().HideBanner("gameScreen");
  DisableBannerOnworkbook();
  // Stays in force through the animation; the end of AnimateRoutine or SkipClick lifts it.
  DisableSaveOnPause(true);
  if (m_cameraManager) m_cameraManager->SwitchLoupeOnOff(false);
  if (TutorialManager::HasInstance()) {
    TutorialManager& tutorials = TutorialManager::Instance();
    tutorials.HideTutorial(TutorType::Boost, false, false);
    tutorials.HideTutorial(TutorType::Zoom, false, false);
  }
  // One effect is drawn at random for this run. With an empty list the routine skips the burst if
  // none was chosen before.
  if (!m_winParticles.empty())
    m_winParticle = m_winParticles[Random::Range(0, static_cast<int>(m_winParticles.size()))];
  if (m_skipButton) m_skipButton->OnClick.Add(this, &WinScreen::SkipClick);
  // Cleared before the routine starts, so that this run can open the window again.
  m_finished = false;
  StartRoutine(AnimateRoutine());
  DisableLongtapIndicator();
}

void WinScreen::OpenWinScreen() {
  // The routine's end and the skip button both lead here; whichever comes second finds the flag
  // set and does nothing.
  if (m_finished) return;
  m_finished = true;
  if (is3d) {
    if (newWorkbook3d) newWorkbook3d->OpenWinWindow();
  } else if (newWorkbook) {
    newWorkbook->OpenWinWindow();
  }
}

void WinScreen::DisableBannerOnworkbook() {
  if (is3d && newWorkbook3d) newWorkbook3d->DisableBannerOnWorkbook();
  if (!is3d && newWorkbook) newWorkbook->DisableBannerOnWorkbook();
}

void WinScreen::DisableSaveOnPause(bool value) {
  // The flag lives in different places: on the workbook itself in 3D, on the session manager in
  // 2D.
  if (is3d) {
    if (newWorkbook3d) newWorkbook3d->DisableSaveOnPause = value;
  } else if (const Handle<NewWorkbookManager> session = NewWorkbookManager::Instance()) {
    session->DisableSaveOnPause = value;
  }
}

void WinScreen::DisableLongtapIndicator() {
  if (is3d) {
    if (const Handle<GameController> game = GameController::Instance()) game->LongTapIndicatorEnable = false;
  } else if (const Handle<NumberColoring> board = NumberColoring::Instance()) {
    board->LongTapIndicatorEnable = false;
  }
}

Task<> WinScreen::AnimateRoutine() {
  co_await AnimateHidePanels();
  ForceZoomOut();
  // The zoom gets its time before the camera manager is disabled. CoverBoard later measures the
  // board through this camera, so the view must have come to rest by then.
  co_await WaitSeconds(kZoomOutSeconds);
  DisableCameraManager();
  co_await AnimateText();
  ShowSkipButton();
  co_await AnimateProgress();
  if (m_winParticle) {
    m_winParticle->GetNode()->SetActive(true);
    m_winParticle->Play();
  }
  co_await WaitSeconds(kParticleSeconds);
  // The fade runs as a routine of its own, so the wait below is what gives it time before the
  // window opens.
  HideSkipButton();
  co_await WaitSeconds(kSkipHideSeconds);
  OpenWinScreen();
  DisableSaveOnPause(false);
}

Task<> WinScreen::AnimateHidePanels() {
  // The board is no longer the player's to frame, so its centre button goes before the camera zooms out.
  if (m_centreButton) m_centreButton->SetActive(false);
  const Handle<CanvasGroup> topGroup = m_topPanel ? m_topPanel->GetComponent<CanvasGroup>() : nullptr;
  Vec2 target{0, 0};
  if (m_coloringPanel) {
    // The panel's goal lies its own height plus kPanelDrop below where it stands: a panel 300 high
    // moves down by 300 + kPanelDrop.
    target = m_coloringPanel->AnchoredPosition() - Vec2(0, m_coloringPanel->Size().y + kPanelDrop);
  }
  const double end = Time::Now() + kHidePanelsSeconds;
  while (Time::Now() < end) {
    // Runs from 0 to 1 with the clock, so the phase takes the same time at any frame rate.
    const float t = std::clamp(1 - static_cast<float>(end - Time::Now()) / kHidePanelsSeconds, 0.0f, 1.0f);
    if (topGroup) topGroup->SetAlpha(1 - t);
    // Starts from the panel's current position, not from its first one, so each frame covers the
    // share t of what is left and the slide speeds up beyond a linear one.
    if (m_coloringPanel) m_coloringPanel->SetAnchoredPosition(Lerp(m_coloringPanel->AnchoredPosition(), target, t));
    co_await NextFrame();
  }
  // The last pass of the loop may stop with t a little below 1, so the end state is set outright.
  if (topGroup) topGroup->SetAlpha(0);
  if (m_coloringPanel) m_coloringPanel->SetActive(false);
  if (m_topPanel) m_topPanel->SetActive(false);
}

Task<> WinScreen::AnimateText() {
  if (!textTransform) co_return;
  const Handle<Node> node = textTransform->GetNode();
  node->SetActive(true);
  textTransform->SetText(GetRandomMessage());
  m_titleMessage = textTransform->GetText();
  textTransform->SetAlpha(0);
  // Moves the scale by the share t of the distance still left, so growing t closes in quickly.
  // From 1.2 towards 1, t = 0.5 gives 1.1 and then t = 0.6 gives 1.04; at t = 1 the target is met
  // exactly. Depth keeps its own scale.
  const auto scaleToward = [&node](float target, float t) {
    const float now = node->LocalScale().x;
    const float scale = now + (target - now) * t;
    node->SetLocalScale({scale, scale, node->LocalScale().z});
  };
  float a = 0;
  // Both loops count frames, not seconds, so the length of the text animation follows the frame
  // rate.
  for (int frame = 0; frame < kTextGrowFrames; ++frame) {
    a += kTextStep;
    textTransform->SetAlpha(std::min(a, 1.0f));
    scaleToward(kTextPeakScale, std::min(a, 1.0f));
    co_await NextFrame();
  }
  a = 0;
  for (int frame = 0; frame < kTextSettleFrames; ++frame) {
    a += kTextStep;
    scaleToward(1, std::min(a, 1.0f));
    co_await NextFrame();
  }
}

void WinScreen::ForceZoomOut() {
  if (m_cameraManager) m_cameraManager->ForceZoomOut();
}

void WinScreen::DisableCameraManager() {
  if (m_cameraManager) m_cameraManager->SetCameraManagerDisabled(true);
}

void WinScreen::HideSkipButton() { StartRoutine(HideSkipButtonRoutine()); }

Task<> WinScreen::AnimateProgress() {
  if (is3d) {
    co_await AnimateProgress3d();
  } else {
    co_await AnimateProgress2d();
  }
}

void WinScreen::ShowSkipButton() {
  if (!m_skipButtonGroup) return;
  const Handle<Node> group = m_skipButtonGroup->GetNode();
  // In 2D the group's height is half the screen height of the world point (0, -1, 0): a point at
  // 400 puts it at 200. In 3D the group stays where the scene has it.
  if (!is3d) {
    if (const Handle<Camera> camera = Camera::Main()) {
      const Vec3 screen = camera->WorldToScreen({0, -1, 0});
      const Vec3 place = group->Position();
      group->SetPosition({place.x, screen.y / 2, 0});
    }
  }
  group->SetActive(true);
  StartRoutine(ShowSkipButtonRoutine());
}

Task<> WinScreen::ShowSkipButtonRoutine() {
  for (int frame = 0; frame < kSkipFadeFrames; ++frame) {
    m_skipButtonGroup->SetAlpha(static_cast<float>(frame) / kSkipFadeFrames);
    co_await NextFrame();
  }
  // The loop ends one step short of full, at (kSkipFadeFrames - 1) / kSkipFadeFrames.
  m_skipButtonGroup->SetAlpha(1);
}

Task<> WinScreen::HideSkipButtonRoutine() {
  if (!m_skipButtonGroup) co_return;
  // Disabled before the fade, so a late tap cannot start a skip while the sequence is already
  // closing.
  if (m_skipButton) m_skipButton->SetInteractable(false);
  for (int frame = 0; frame < kSkipFadeFrames; ++frame) {
    m_skipButtonGroup->SetAlpha(static_cast<float>(kSkipFadeFrames - frame) / kSkipFadeFrames);
    co_await NextFrame();
  }
  m_skipButtonGroup->GetNode()->SetActive(false);
}

std::shared_ptr<Material> WinScreen::ReplayMaterial() {
  if (!m_winProgressMesh) return nullptr;
  // Made on the first request and shared by later ones, so settings put on it by a caller are
  // kept.
  if (!m_replayMaterial) {
    m_replayMaterial = Material::Create(kReplayShader);
    m_winProgressMesh->SetMaterial(m_replayMaterial);
  }
  return m_replayMaterial;
}

// The camera is locked by now, so the board stays where the replay is laid over it.
void WinScreen::CoverBoard(const NumberColoring& board) {
  const Handle<Camera> camera = board.GetCameraManager() ? board.GetCameraManager()->MainCamera() : Camera::Main();
  const Handle<Node> replay = m_winProgressMesh->GetNode();
  const Handle<Node> parent = replay->Parent();
  if (!camera || !parent) return;
  const auto local = [&](Vec2 world) { return ScreenToLocal(*parent, Vec2(camera->WorldToScreen(Vec3(world, 0)))); };
  const std::optional<Vec2> a = local(board.GetPosPixel(0, 0));
  const std::optional<Vec2> b = local(board.GetPosPixel(board.Board().Width(), board.Board().Height()));
  // If either corner cannot be mapped into the parent, the replay keeps its present place and
  // size.
  if (!a || !b) return;
  replay->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  replay->SetPivot({0.5f, 0.5f});
  // The corners may come in either order on each axis, hence the absolute value.
  replay->SetSizeDelta(glm::abs(*b - *a));
  // The corners are measured from the parent's pivot, the anchored position from its centre, so
  // the offset between the two is taken off. In a parent 1000 wide with pivot 0 the centre lies at
  // 500, and a board centred on 620 gets 120.
  replay->SetAnchoredPosition((*a + *b) / 2.0f - parent->Size() * (Vec2(0.5f) - parent->Pivot()));
}

Task<> WinScreen::AnimateProgress2d() {
  if (!m_winProgressMesh) throw std::runtime_error("m_winProgressMesh is null");
  const Handle<NumberColoring> board = NumberColoring::Instance();
  if (!board) throw std::runtime_error("NewWorkbookManager.Instance.NumberColoring is null");
  m_winProgressMesh->GetNode()->SetActive(true);
  CoverBoard(*board);
  const std::shared_ptr<History>& history = board->GetHistory();
  const std::shared_ptr<Texture> full = board->GetFullTexture();
  if (!full) throw std::runtime_error("fullTexSource is null");
  m_winProgressTex = Texture::Create(full->Width(), full->Height());
  // A texel stands for one cell, so point sampling keeps the edges of the enlarged cells sharp.
  m_winProgressTex->SetFilter(TextureFilter::Point);
  // The painter's fill passes over white cells, so they show correctly only because the texture
  // starts out white.
  m_winProgressTex->Fill(Color::White().ToBytes());
  m_winProgressMesh->SetTexture(m_winProgressTex);
  // Kept in a member, not in the routine, because SkipClick needs the pixels after it has stopped
  // the routine.
  _fullTexPixels = full->GetPixels();
  co_await NextFrame();
  if (_fullTexPixels.empty()) throw std::runtime_error("fullPixels is null");
  // The painter keeps a pointer to the steps, so the empty list has to outlive it. With no log,
  // all coloured cells come from the random fill: 10,000 of them appear 100 a frame.
  static const std::vector<HistoryStep> kNoSteps;
  ReplayPainter painter(m_winProgressTex, _fullTexPixels, full->Width(), history ? &history->Steps : &kNoSteps,
                        ReplayPainter::Fill::AllUnlogged, false);
  while (painter.NextChunk()) co_await NextFrame();
  if (painter.SkippedCells() > 0) Log::Warning("The replay passed over cells that the picture does not have");
}

Task<> WinScreen::AnimateProgress3d() {
  const Handle<GameController> game = GameController::Instance();
  if (!game) co_return;
  const int cubes = game->GetCubesCount();
  for (int cube = 0; cube < cubes; ++cube) game->SetCubeVisible(cube, false);
  // Colours are numbered from 1 here, and their cubes appear colour by colour.
  for (int color = 1; color <= game->ColorsCount(); ++color) {
    for (int cube = 0; cube < cubes; ++cube) {
      if (game->CubeColorIndex(cube) != color) continue;
      game->SetCubeVisible(cube, true);
      // The pause hangs on the cube's index, not on how many were shown. Each listed cube whose
      // index is a multiple of kCubesPerFrame costs one frame, so the length depends on the number
      // of cubes, while a colour with no such index appears together with the next.
      if (cube % kCubesPerFrame == 0) co_await NextFrame();
    }
  }
  // Cubes of a colour the settings do not list would stay hidden.
  ShowAllCubes();
}

void WinScreen::ShowAllCubes() {
  const Handle<GameController> game = GameController::Instance();
  if (!game) return;
  // Also serves the skip, which can come when any part of the cubes is still hidden.
  for (int cube = 0; cube < game->GetCubesCount(); ++cube) game->SetCubeVisible(cube, true);
}

void WinScreen::SkipClick() {
  AnalyticsManager::Instance().ScreenAction(kScreen, "skip", false);
  if (m_skipButton) {
    // The button is shut off and unsubscribed before anything else, so a second tap cannot run the
    // skip again.
    m_skipButton->SetInteractable(false);
    m_skipButton->OnClick.Remove(this, &WinScreen::SkipClick);
  }
  // Stops the replay and the button's fade as well as the main sequence, so everything they would
  // still have done has to be finished below.
  StopAllRoutines();
  if (m_skipButtonGroup) m_skipButtonGroup->GetNode()->SetActive(false);
  if (is3d) {
    ShowAllCubes();
  } else if (m_winProgressTex &&
             _fullTexPixels.size() == static_cast<size_t>(m_winProgressTex->Width()) * m_winProgressTex->Height()) {
    // The painter belonged to the stopped routine, so the whole picture is written from the kept
    // pixels instead.
    m_winProgressTex->SetPixels(_fullTexPixels);
  }
  OpenWinScreen();
  DisableSaveOnPause(false);
}

}  // namespace dotloom
