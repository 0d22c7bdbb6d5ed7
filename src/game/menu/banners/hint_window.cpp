/*
 * Runs the popup that turns the hiding of completed pictures on and off, and illustrates it with
 * mosaic pieces that slide between anchors. Init brings the switch and the pieces to the stored
 * setting without animation. A click stores the new setting and starts the slides, and isProccess
 * refuses further clicks until it is cleared by a slide that ends or cannot start.
 */
#include "game/menu/banners/hint_window.h"

#include <algorithm>
#include <limits>

#include "engine/scene/fields.h"
#include "engine/scene/time.h"
#include "engine/ui/button.h"
#include "game/core/app_data/app_data.h"
#include "game/menu/main_menu.h"
#include "game/services/analytics_manager.h"
#include "game/ui/settings/audio_manager.h"
#include "game/ui/widgets/switcher.h"
#include "game/ui/window_manager.h"

namespace dotloom {

DOTLOOM_COMPONENT(HintWindow)

namespace {

constexpr char kScreen[] = "hide_pictures_popup";

void PlayClick() {
  if (const Handle<AudioManager> audio = AudioManager::Instance()) audio->PlayClick();
}

}  // namespace

void HintWindow::Describe(Fields& fields) {
  BaseWindow::Describe(fields);
  fields("switcher", switcher)("switchButton", m_switchButton)("moreButton", m_moreButton)("closeButton",
                                                                                           m_closeButton);
  fields("rightTopEnable", mozaic_right_top_enable)("leftBottomEnable", mozaic_left_bottom_enable)(
      "rightTop", mozaic_right_top)("leftBottom", mozaic_left_bottom)("topRightPos", mozaic_top_right_pos)(
      "topTopPos", mozaic_top_top_pos)("bottomLeftPos", mozaic_bottom_left_pos)(
      "bottomBottomPos", mozaic_bottom_bottom_pos)("bottomPos", mozaic_bottom_pos)("topPos", mozaic_top_pos);
}

void HintWindow::OnCreate() {
  BaseWindow::OnCreate();
  if (m_switchButton) m_switchButton->OnClick.Add(this, &HintWindow::OnClickSwitcher);
  if (m_moreButton) m_moreButton->OnClick.Add(this, &HintWindow::ClickButtonMore);
  if (m_closeButton) m_closeButton->OnClick.Add(this, &HintWindow::CloseButtonClick);
  Init();
}

// The positions are relative to each node's parent, so the two trade places exactly when they
// share one.
void HintWindow::ChangeLocalPositions(Node& a, Node& b) {
  const Vec3 first = a.LocalPosition();
  a.SetLocalPosition(b.LocalPosition());
  b.SetLocalPosition(first);
}

void HintWindow::Init() {
  const bool hiding = AppData::HideCompleted.Get();
  if (switcher) switcher->UpdateState(hiding, true);
  // The template's own places serve for hiding turned on; for hiding turned off each pair trades
  // places. A second call with hiding off would swap the pairs back, so this runs once per window.
  if (hiding) return;
  if (mozaic_right_top_enable && mozaic_right_top) ChangeLocalPositions(*mozaic_right_top_enable, *mozaic_right_top);
  if (mozaic_left_bottom_enable && mozaic_left_bottom)
    ChangeLocalPositions(*mozaic_left_bottom_enable, *mozaic_left_bottom);
}

void HintWindow::OnClickSwitcher() {
  if (isProccess) return;
  const bool hiding = !AppData::HideCompleted.Get();
  AppData::HideCompleted.Set(hiding);
  if (switcher) switcher->UpdateState(hiding, false);
  PlayClick();
  // Set before the slides start, because Move clears it when a piece or an anchor is missing. Set
  // afterwards, it would lock the switch with no slide left to release it.
  isProccess = true;
  isShow = hiding;
  // Each piece slides between two anchors, one way when hiding turns on and back when it turns off.
  struct Slide {
    Handle<Node> piece, whenOnFrom, whenOnTo;
  };
  // When hiding turns on, mozaic_right_top_enable leaves mozaic_top_pos while mozaic_right_top
  // moves into it. The bottom pair exchanges mozaic_bottom_pos in the same way.
  for (const Slide& slide : {Slide{mozaic_right_top_enable, mozaic_top_pos, mozaic_top_top_pos},
                             Slide{mozaic_right_top, mozaic_top_right_pos, mozaic_top_pos},
                             Slide{mozaic_left_bottom, mozaic_bottom_bottom_pos, mozaic_bottom_pos},
                             Slide{mozaic_left_bottom_enable, mozaic_bottom_pos, mozaic_bottom_left_pos}}) {
    if (hiding) {
      Move(slide.piece, slide.whenOnFrom, slide.whenOnTo);
    } else {
      Move(slide.piece, slide.whenOnTo, slide.whenOnFrom);
    }
  }
}

void HintWindow::Move(const Handle<Node>& piece, const Handle<Node>& from, const Handle<Node>& to) {
  if (!piece || !from || !to) {
    isProccess = false;  // A piece that cannot move must not keep the switch locked.
    return;
  }
  StartRoutine(MoveFromTo(piece, from->Position(), to->Position(), speed));
}

// Advances by a fixed share of the way per frame, not by elapsed time. With a step of 0.4, t runs
// 0.4, 0.8, 1.2; the clamp puts the piece on its target at the third value, and the next frame
// finds t above 1 and releases the switch.
Task<> HintWindow::MoveFromTo(Handle<Node> piece, Vec3 from, Vec3 to, float pieceSpeed) {
  const float distance = glm::distance(from, to);
  const float fixedStep = 1.0f / Time::kFramesPerSecond;
  // A piece already at its target has arrived: its first step takes it past the end.
  const float step = distance > 0 ? pieceSpeed / distance * fixedStep : std::numeric_limits<float>::infinity();
  float t = step;
  // The clamp also turns an infinite step into 1; infinity times a zero difference would give
  // coordinates that are not numbers.
  if (piece) piece->SetPosition(from + (to - from) * std::min(t, 1.0f));
  co_await NextFrame();
  while (piece) {
    if (t > 1) {
      piece->SetPosition(to);
      isProccess = false;
      co_return;
    }
    t += step;
    piece->SetPosition(from + (to - from) * std::min(t, 1.0f));
    co_await NextFrame();
  }
}

void HintWindow::ClickButtonMore() {
  PlayClick();
  const Handle<WindowManager> windows = WindowManager::Instance();
  // The settings are asked for before this window closes. Without a menu the window still closes.
  if (const Handle<MainMenu> menu = windows ? windows->GetMainMenu() : nullptr) menu->SettingsButtonClick();
  if (windows) windows->CloseMe(this);
}

void HintWindow::CloseButtonClick() {
  PlayClick();
  // Reports the setting as it stands on closing, so several switches in one visit appear here as
  // their final result only.
  AnalyticsManager::Instance().ScreenAction(kScreen, AppData::HideCompleted.Get() ? "True" : "False", false);
  if (const Handle<WindowManager> windows = WindowManager::Instance()) windows->CloseMe(this);
}

}  // namespace dotloom
