/*
 * Turns screen points into board cells and carries out what ColoringBoard decides about them. A
 * tap is cast as a ray onto the board's plane, resolved by the board to a target cell, and then
 * coloured, marked wrong or handed to a booster, with events, sounds, saves and glitter following.
 * What has to wait for the finger to lift, such as booster popups and interstitial events, is kept
 * as flags in m_board.gesture and settled by OnPointerUp. While isAbWindow is set, a booster offer
 * is open and taps change nothing. The cell finder and the camera helpers run the same mapping
 * backwards, from cells to world positions.
 */
#include "game/coloring/number_coloring.h"

#include <algorithm>
#include <cmath>

#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/renderers.h"
#include "engine/render/texture.h"
#include "engine/scene/time.h"
#include "game/coloring/booster_offer.h"
#include "game/coloring/camera_manager.h"
#include "game/coloring/number_coloring_internal.h"
#include "game/coloring/palette/colors_panel.h"
#include "game/coloring/session/new_workbook.h"
#include "game/coloring/session/new_workbook_manager.h"
#include "game/coloring/tutorial/tutorial_manager.h"
#include "game/coloring/workbook_model.h"
#include "game/core/app_data/app_data_keys.h"
#include "game/core/game_helper.h"
#include "game/core/main_manager.h"
#include "game/economy/unlocking_controller_window.h"
#include "game/saves/history.h"
#include "game/saves/saved_works_list.h"
#include "game/services/analytics_manager.h"
#include "game/services/screen_tool_wrapper.h"
#include "game/services/vibro_wrapper.h"
#include "game/ui/settings/audio_manager.h"
#include "game/ui/window_manager.h"

namespace dotloom {
namespace {

// In world units along the ray from the camera; a board plane farther away than this takes no
// taps.
constexpr float kMaxTapDistance = 50;
// The game screen's interstitial placements that a booster popup waits for.
constexpr int kGameScreenProgress = 0, kGameScreenCell = 2;
constexpr float kStrokeSamplesPerCell = 3;
constexpr float kPulseAlpha = 0.8f, kPulseSeconds = 0.5f;

}  // namespace

// Taps.

Rect NumberColoring::WorldRect() const {
  // The board spans -1 to 1 in its own units, so the world scale is half its size: a scale of 3 by
  // 2 gives a rectangle 6 wide and 4 high around the centre.
  Vec3 scale = GetNode()->WorldScale(), centre = GetNode()->Position();
  return {centre.x - scale.x, centre.y - scale.y, 2 * scale.x, 2 * scale.y};
}

// Called before cells are compared with the current colour, because the palette changes the model
// and not the board. Without a model the board keeps the colour it had.
void NumberColoring::FollowCurrentColour() {
  // Taps compare with the current-colour model's colour, which is none while the palette has picked none.
  if (const WorkbookModel* model = WorkbookModel::Instance()) m_board.SetCurrentColor(model->currentColorModel.color);
}

// Meets the camera's ray with the plane at the board's depth, then maps the hit from -1..1 to
// cells. With a scale of 2 and 40 columns, a hit 1 unit right of the centre gives (0.5 + 1) / 2 *
// 40 = 30. A point on the plane but beside the picture returns false yet still fills cellPosition,
// with a value out of range.
bool NumberColoring::GetTapPixelPos(Vec2 screen, Vec2& cellPosition, Vec2& scale) const {
  Handle<Camera> camera = m_cameraManager ? m_cameraManager->MainCamera() : Camera::Main();
  if (!camera || !m_board.IsInited()) return false;
  Ray ray = camera->ScreenPointToRay(screen);
  float planeZ = GetNode()->Position().z;
  // A ray almost parallel to the board would make the division below blow up.
  if (std::abs(ray.direction.z) < 1e-6f) return false;
  float distance = (planeZ - ray.origin.z) / ray.direction.z;
  // A negative distance means that the board lies behind the camera.
  if (distance < 0 || distance > kMaxTapDistance) return false;
  Vec3 hit = ray.At(distance) - GetNode()->Position();
  scale = Vec2(GetNode()->WorldScale());
  if (scale.x == 0 || scale.y == 0) return false;
  float x = (hit.x / scale.x + 1) / 2 * m_board.Width(), y = (hit.y / scale.y + 1) / 2 * m_board.Height();
  cellPosition = {x, y};
  return x >= 0 && x < m_board.Width() && y >= 0 && y < m_board.Height();
}

// Converts the fixed finger size in dp to cells at the current zoom, so the reach in cells grows
// as the picture is zoomed out. At density 2 the 12 dp are 24 pixels: half a cell when cells are
// 48 pixels wide, two cells when they are 12. It is 0, meaning no extra reach, without a camera or
// when a cell has no width on screen.
float NumberColoring::ToleranceRadius(Vec2 cell, Vec2 scale) const {
  Handle<Camera> camera = m_cameraManager ? m_cameraManager->MainCamera() : Camera::Main();
  if (!camera) return 0;
  int width = m_board.Width();
  // The width is measured to a neighbouring column; in the last column that is the one to the
  // left.
  float next = cell.x + 1 >= width ? cell.x - 1 : cell.x + 1;
  auto screenX = [&](float x) { return camera->WorldToScreen(Vec3(scale.x * (x / width * 2 - 1), 0, 0)).x; };
  float cellWidth = std::abs(screenX(cell.x) - screenX(next));
  return cellWidth > 0 ? ScreenToolWrapper::Density() * ExtendedZoneRadiusDp / cellWidth : 0;
}

void NumberColoring::TryClickPixel(Vec2 screen, bool isLongTap) {
  FollowCurrentColour();
  Vec2 cell, scale;
  if (!GetTapPixelPos(screen, cell, scale)) return;
  WorkbookModel* model = WorkbookModel::Instance();
  bool boosterMode = model && (model->specBoostersModel.LassoMode() || model->specBoostersModel.BombMode());
  float radius = ExtendedZoneEnabled ? ToleranceRadius(cell, scale) : 0;
  // The board may answer with a cell other than the one under the finger, within the radius, or
  // with none, and then the tap does nothing.
  if (std::optional<Vec2> target = m_board.ResolveTap(cell, isLongTap, boosterMode, radius))
    SetPixelColorByClick(*target, isLongTap);
}

// Splits the stroke evenly in screen space, with the number of samples taken from its length in
// cells: 2.5 cells give ceil(7.5) = 8 taps. Each sample goes through TryClickPixel as a long tap,
// so the tolerance applies along the whole way.
void NumberColoring::TryClickStroke(Vec2 fromScreen, Vec2 toScreen) {
  Vec2 from, to, scale;
  bool fromOn = GetTapPixelPos(fromScreen, from, scale), toOn = GetTapPixelPos(toScreen, to, scale);
  if (!fromOn && !toOn) return TryClickPixel(toScreen, true);
  // Points no more than a third of a cell apart, so that a fast finger skips no cell it crosses.
  float cells = glm::distance(from, to);
  int steps = std::max(1, static_cast<int>(std::ceil(cells * kStrokeSamplesPerCell)));
  // Counting from 1 leaves out the starting point and puts the last sample exactly on toScreen.
  for (int i = 1; i <= steps; ++i) TryClickPixel(fromScreen + (toScreen - fromScreen) * (float(i) / steps), true);
}

// Lets the board judge the cell first, then does what follows from its outcome. Nothing and
// Skipped end without any event; Wrong ends with a vibration and OnColorPixel(false), before any
// save, booster or completion check.
void NumberColoring::SetPixelColorByClick(Vec2 cell, bool isLongTap) {
  if (isAbWindow) return;
  WorkbookModel* model = WorkbookModel::Instance();
  bool lasso = model && model->specBoostersModel.LassoMode(), bomb = model && model->specBoostersModel.BombMode();
  bool plural = model && model->colorizationModeModel.CurrentSpaceType() == ColorizationModeModel::BrushType::Plural;
  // Lasso wins if both modes are on, here and in the count below.
  ColoringBoard::Booster booster = lasso  ? ColoringBoard::Booster::Lasso
                                   : bomb ? ColoringBoard::Booster::Bomb
                                          : ColoringBoard::Booster::None;
  bool boosterLeft =
      lasso ? model->specBoostersModel.LassoCount() > 0 : bomb && model->specBoostersModel.BombCount() > 0;
  Color colour = model ? model->currentColorModel.color : m_board.CurrentColor();
  // Taken before the board acts, so that a long tap is counted only when the number of coloured
  // cells really changed.
  int coloredBefore = m_board.ColoredPixCount;
  ColoringBoard::CellOutcome outcome =
      m_board.SetPixelColorInternal(cell, colour, isLongTap, plural, booster, boosterLeft);
  if (outcome == ColoringBoard::CellOutcome::Nothing || outcome == ColoringBoard::CellOutcome::Skipped) return;
  if (m_board.ColoredPixCount != coloredBefore && isLongTap) ++m_longTaps.Cells;
  if (outcome == ColoringBoard::CellOutcome::Wrong) {
    VibroWrapper::PlayVibro(VibroType::Wrong);
    OnColorPixel.Raise(false);
    return;
  }
  Handle<NewWorkbookManager> session = NewWorkbookManager::Instance();
  // The flag drops before the save is asked for, so later cells of the same stroke do not ask
  // again. The caching below works the same way.
  if (isSaveForFirstTime) {
    isSaveForFirstTime = false;
    if (session) session->SaveUnwaited(false);
  }
  if (!m_swdIsCached) {
    m_swdIsCached = true;
    if (session) session->CacheLastUncompletedSave();
  }
  VibroWrapper::PlayVibro(VibroType::Right);
  Vec2i tapped(static_cast<int>(cell.x), static_cast<int>(cell.y));
  // A booster tap with none left colours nothing, so its cell keeps its glitter as it was.
  if (booster == ColoringBoard::Booster::None || boosterLeft) glitterController.UpdateGlitterMaskAuto(tapped, true);
  if (booster == ColoringBoard::Booster::Lasso) {
    TryToUseLasso(tapped, isLongTap);
  } else if (booster == ColoringBoard::Booster::Bomb) {
    TryToUseBomb(tapped, isLongTap);
  } else {
    OnColoredPixel.Raise(1);
    m_board.gesture._isColoredRightPixel = true;
  }
  // The whole picture is looked at only when the check of this colour returns true. Without a list
  // of saved works the completion counts as the first.
  if (m_board.CheckColor(board::ToBytes(colour), true, false) && m_board.IsAllColorsComplete()) {
    std::shared_ptr<SavedWorksList> store =
        MainManager::Instance() ? MainManager::Instance()->GetSavedWorksList() : nullptr;
    HandleOnComplete(!store || !store->GetWasImageCompletedBefore(ImageId()), false);
  }
  // Raised last, so listeners find the booster already handled and any completion already
  // processed.
  OnColorPixel.Raise(true);
}

// Settles the gesture once. A wanted booster popup opens if the gesture coloured nothing right, or
// if both placements let it; the two events below are then not raised. Otherwise the events go out
// and the popup request is dropped with the flags. Each way out clears the flags, or the next
// gesture would inherit them.
void NumberColoring::OnPointerUp() {
  ColoringBoard::GestureFlags& flags = m_board.gesture;
  if (flags._isTryToShowBombPopup || flags._isTryToShowLassoPopup) {
    Handle<NewWorkbook> screen = NewWorkbook::Current();
    bool noInterstitial = !screen || (screen->CheckBusterShowingPopup(kGameScreenCell) &&
                                      screen->CheckBusterShowingPopup(kGameScreenProgress));
    if (!flags._isColoredRightPixel || noInterstitial) {
      flags._isTryToShowBombPopup ? OpenAddBombPopup() : OpenAddLassoPopup();
      flags = {};
      return;
    }
  }
  if (flags._isColoredRightPixel) OnRightColor.Raise();
  if (flags._isCompletedColor) OnCompleteColorInterstitial.Raise();
  flags = {};
}

void NumberColoring::OpenAddBombPopup() { OpenAddBoosterPopup(true); }
void NumberColoring::OpenAddLassoPopup() { OpenAddBoosterPopup(false); }

void NumberColoring::OpenAddBoosterPopup(bool bomb) {
  // Set before the offer goes up, so cells under the popup cannot be coloured; the answer's
  // callback clears it. The callbacks hold a handle and not a bare pointer, as the board can be
  // destroyed while the offer is open.
  isAbWindow = true;
  const Handle<NumberColoring> self(this);
  // Once this screen has gone, the answer is dropped.
  OfferBoosters(bomb, [self] { return static_cast<bool>(self); }, [self] { self->isAbWindow = false; });
}

// Tells whether a long tap here has something to colour. With a booster on, the cell only has to
// be interactable. Otherwise it must be correct for the current colour, or have a correct cell
// within the finger's reach; a shaded cell is refused without looking around it.
bool NumberColoring::IsCorrectPixelForLongtap(Vec2 screen) {
  FollowCurrentColour();
  Vec2 cell, scale;
  if (!GetTapPixelPos(screen, cell, scale)) return false;
  // GetTapPixelPos has already refused negative positions, so cutting off the fraction gives the
  // cell's index.
  Vec2i c(static_cast<int>(cell.x), static_cast<int>(cell.y));
  WorkbookModel* model = WorkbookModel::Instance();
  bool boosterMode = model && (model->specBoostersModel.LassoMode() || model->specBoostersModel.BombMode());
  bool shaded = false;
  if (boosterMode) return m_board.IsPixelInteractable(c);
  if (m_board.IsCorrectPixel(c, &shaded)) return true;
  if (shaded) return false;
  return m_board.FindClosestCorrectPixel(cell, ToleranceRadius(cell, scale), m_board.CreateRightExtendedZonePredicate())
      .has_value();
}

bool NumberColoring::IsCorrectPixelForDoubleTap(Vec2 screen) {
  Vec2 cell, scale;
  if (!GetTapPixelPos(screen, cell, scale)) return false;
  WorkbookModel* model = WorkbookModel::Instance();
  if (model && (model->specBoostersModel.LassoMode() || model->specBoostersModel.BombMode())) return true;
  bool shaded = false;
  // The answer itself is not used, only whether the cell is shaded.
  m_board.IsPixelInteractable({static_cast<int>(cell.x), static_cast<int>(cell.y)}, &shaded);
  return !shaded;
}

// Makes the colour of the first tap's cell current, provided the second tap would not have
// coloured anything. The order matters: FollowCurrentColour comes first, since the correctness
// checks and the comparison with the present colour depend on it.
bool NumberColoring::TryChangeColorOnDoubleTap(Vec2 second, Vec2 first) {
  FollowCurrentColour();
  Vec2 secondCell, firstCell, scale;
  if (!GetTapPixelPos(second, secondCell, scale) || !GetTapPixelPos(first, firstCell, scale)) return false;
  Vec2i a(static_cast<int>(firstCell.x), static_cast<int>(firstCell.y));
  Vec2i b(static_cast<int>(secondCell.x), static_cast<int>(secondCell.y));
  bool firstShaded = false, secondShaded = false;
  m_board.IsPixelInteractable(a, &firstShaded);
  Color r1 = m_board.RightColor(a);
  float radius = ToleranceRadius(secondCell, scale);
  if (firstShaded || board::FloatEqual(r1, Color::White()) || m_board.IsCorrectPixel(b, &secondShaded)) return false;
  // A second tap that can reach a cell of the current colour stays a colouring tap, so quick
  // tapping does not switch colours.
  if (!secondShaded && m_board.FindClosestCorrectPixel(secondCell, radius, m_board.CreateRightExtendedZonePredicate()))
    return false;
  if (board::FloatEqual(r1, m_board.CurrentColor())) return false;
  // The two taps may fall on different cells if the second is close enough, within the finger's
  // reach, to a cell that the predicate made from the first one accepts.
  if (a != b &&
      !m_board.FindClosestCorrectPixel(secondCell, radius, ColoringBoard::CreateDoubleTapExtendedZonePredicate(a)))
    return false;
  if (!AppData::IsShowDoubleTapTutorial.Get()) TutorialManager::Instance().OnDoubleTapColorChosen();
  ChooseColor(r1.WithAlpha(1), true);
  return true;
}

Vec2 NumberColoring::GetPosPixel(int x, int y) const {
  // Board units scaled into the world, so that the point is right on pictures that are not square too.
  return BoardToWorld(
      {static_cast<float>(x) / m_board.Width() * 2 - 1, static_cast<float>(y) / m_board.Height() * 2 - 1});
}

// The reverse of the mapping in GetTapPixelPos, from -1..1 board units to the world. Column 30 of
// 40 is 0.5 in board units and, with a scale of 2, lies 1 unit right of the centre.
Vec2 NumberColoring::BoardToWorld(Vec2 boardPosition) const {
  Vec3 scale = GetNode()->WorldScale(), centre = GetNode()->Position();
  return {centre.x + boardPosition.x * scale.x, centre.y + boardPosition.y * scale.y};
}

// Gives a cell position for the camera to aim at, starting from the middle of the view shifted by
// the palette's offset. If neither point tried lies on the board, it answers {1, 1}. It throws
// without a camera, or when either texture has not been made.
Vec2 NumberColoring::GetCenterCamPixel(bool& isLeft) {
  isLeft = false;
  Handle<Camera> camera = m_cameraManager ? m_cameraManager->MainCamera() : Camera::Main();
  if (!camera) throw std::runtime_error("m_mainCamera is null");
  Vec2i target = camera->TargetSize();
  Vec2 cell, scale;
  Handle<ColorsPanel> panel = ColorsPanel::Instance();
  float offset = panel ? panel->CenterOffset() : 0;
  if (!GetTapPixelPos(Vec2(target.x / 2, target.y / 2 + offset), cell, scale) &&
      !GetTapPixelPos(Vec2(target.x, target.y + offset), cell, scale))
    return {1, 1};
  Vec2i c(static_cast<int>(cell.x), static_cast<int>(cell.y));
  if (!m_tex || !m_resTexture) throw std::runtime_error(!m_tex ? "m_grayRenderer is null" : "m_resMaterial is null");
  // The nearest cell that is still open: a wrong mark is not one.
  auto nearestOpen = [&]() {
    // The search below reads m_resTexture, so the result is uploaded first; otherwise it would
    // judge by older pixels.
    UploadResult();
    return Vec2(GameHelper::GetNeighborsPixel(*m_tex, *m_resTexture, cell.x, cell.y));
  };
  if (board::FloatEqual(m_board.RightColor(c), Color::White())) {
    Vec2 q = nearestOpen();
    isLeft = q.x > m_board.Width() / 2;
    return q;
  }
  // Still open under the view's centre: the position is returned with its fraction and nothing is
  // searched.
  if (m_board.ResultColor(c).a <= board::kPercentAlpha) return cell;
  Vec2 q = nearestOpen();
  isLeft = !(q.x > m_board.Width() / 2);
  return q;
}

// Boosters.

void NumberColoring::TryToUseBomb(Vec2i cell, bool isLongTap) {
  WorkbookModel* model = WorkbookModel::Instance();
  if (model && model->specBoostersModel.BombCount() > 0) return UsedBomb(cell, isLongTap);
  if (m_cameraManager) m_cameraManager->SwitchLoupeOnOff(false);
  // Only noted here; the popup itself opens in OnPointerUp, so it does not appear under a finger
  // that is still down.
  if (!isAbWindow) m_board.gesture._isTryToShowBombPopup = true;
}

// Reached only through TryToUseBomb, which has made sure of a model and a bomb to spend. The save
// comes after the cells are coloured and the bomb is spent, though whether to save was decided at
// the start.
void NumberColoring::UsedBomb(Vec2i cell, bool isLongTap) {
  Handle<NewWorkbookManager> session = NewWorkbookManager::Instance();
  bool saveNow = session && session->CountBoosterUse(true);
  ApplyBoosterStep(m_board.CheckBombNeighbours(cell), isLongTap);
  if (isLongTap) ++m_longTaps.BombsUsed;
  WorkbookModel::Instance()->specBoostersModel.SpendBomb();
  if (const auto audio = AudioManager::Instance()) audio->PlayBomb();
  if (isLongTap)
    ++AnalyticsManager::Instance().LastInfo.LongTapBombCount;
  else
    AnalyticsManager::Instance().BombUsed(1);
  if (saveNow) session->SaveUnwaited(false);
  // A bomb's cells can belong to several colours, so each palette colour is checked, where the
  // lasso checks only the tapped cell's.
  CheckEveryColor();
}

void NumberColoring::TryToUseLasso(Vec2i cell, bool isLongTap) {
  WorkbookModel* model = WorkbookModel::Instance();
  if (model && model->specBoostersModel.LassoCount() > 0) return UsedLasso(cell, isLongTap);
  if (m_cameraManager) m_cameraManager->SwitchLoupeOnOff(false);
  if (!isAbWindow) m_board.gesture._isTryToShowLassoPopup = true;
}

void NumberColoring::UsedLasso(Vec2i cell, bool isLongTap) {
  Handle<NewWorkbookManager> session = NewWorkbookManager::Instance();
  bool saveNow = session && session->CountBoosterUse(false);
  ApplyBoosterStep(m_board.CheckLassoNeighbours(cell), isLongTap);
  if (isLongTap) ++m_longTaps.WandsUsed;
  // The picture's own colour at the cell is passed, so the check goes by colour and not by index.
  m_board.CheckColor(m_board.Pixels()[m_board.Index(cell)], false, false);
  WorkbookModel::Instance()->specBoostersModel.SpendLasso();
  if (const auto audio = AudioManager::Instance()) audio->PlayWand();
  if (isLongTap)
    ++AnalyticsManager::Instance().LastInfo.LongTapWandCount;
  else
    AnalyticsManager::Instance().LassoUsed(1);
  if (saveNow) session->SaveUnwaited(false);
}

// Shared by both boosters. The step lists the cells to colour and goes into the history whole, as
// one entry. OnColoredPixel is raised once with their number: nine cells give one event with 9.
void NumberColoring::ApplyBoosterStep(const HistoryStep& step, bool isLongTap) {
  if (WorkbookModel* model = WorkbookModel::Instance(); model && model->glitterPaletteOn)
    for (ShortVector2 cell : step.Vectors) glitterController.UpdateGlitterMask({cell.X, cell.Y}, true);
  m_board.ColorStep(step);
  if (isLongTap) m_longTaps.Cells += static_cast<int>(step.Vectors.size());
  m_board.AddTempHistoryStep(step);
  OnColoredPixel.Raise(static_cast<int>(step.Vectors.size()));
  // Tells OnPointerUp that this gesture coloured something, as an ordinary right tap does.
  m_board.gesture._isColoredRightPixel = true;
}

void NumberColoring::CheckEveryColor() {
  for (Color32 color : m_board.Colors()) m_board.CheckColor(color, false, false);
}

std::optional<Vec2> NumberColoring::GetNearFreePixelInColor() {
  // Read before the search, to compare the colour the player had with the colour of the cell
  // found. If they differ, the palette follows to the new colour.
  int before = m_board.CurrentColorIndex();
  std::optional<ColoringBoard::FreeCell> found = m_board.GetNearFreePixelInColor();
  if (found && found->colorIndex != before) {
    Color colour(m_board.Colors()[found->colorIndex]);
    OnChangeColor.Raise();
    ChooseColor(colour, false);
  }
  if (!found) return std::nullopt;
  return BoardToWorld(m_board.BoardPosition(found->cell));
}

// Moves the camera to the next free cell and pulses the highlight on arrival. With no free cell it
// returns false, and nothing is moved or reported.
bool NumberColoring::TryToUseCellFinder(bool isBooster) {
  std::optional<Vec2> point = GetNearFreePixelInColor();
  if (!point) return false;
  // An earlier pulse may be halfway, and stopping it leaves its alpha where it was, so the alpha
  // is set to 0 by hand. The new pulse starts only when the zoom calls back.
  m_highlightPulse.Stop();
  m_highligthedColoredTextureRenderer->OwnMaterial()->SetFloat(kAlpha, 0);
  if (m_cameraManager) {
    m_cameraManager->ZoomInPixel(*point, kCellFinderZoomFraction,
                                 [this] { m_highlightPulse = StartRoutine(PulseHighlight()); });
  }
  // A use that spends no booster is reported as one clicked and used with none.
  if (!isBooster) AnalyticsManager::Instance().CellsFinderClicked(0);
  AnalyticsManager::Instance().CellsFinderUsed(isBooster ? 1 : 0);
  return true;
}

// Fades the highlight in and then out. Each half waits 0.5 seconds and then fades for 0.5, so the
// pulse lasts about two seconds.
Task<> NumberColoring::PulseHighlight() {
  auto material = m_highligthedColoredTextureRenderer->OwnMaterial();
  for (auto [from, to] : {std::pair(0.0f, kPulseAlpha), std::pair(kPulseAlpha, 0.0f)}) {
    co_await WaitSeconds(kPulseSeconds);
    double end = Time::Now() + kPulseSeconds;
    while (Time::Now() < end) {
      float t = board::AnimationShare(Time::Now(), end, kPulseSeconds);
      material->SetFloat(kAlpha, from + (to - from) * t);
      co_await NextFrame();
    }
    // The last frame rarely falls exactly on the end time, so the final value is set outright;
    // without it a faint highlight could remain.
    material->SetFloat(kAlpha, to);
  }
}

}  // namespace dotloom
