/*
 * Runs the paged how-to window and its first-start variant. Init lays out the pages, marks the
 * tutorial as completed and starts page 0; after that the scroll rect's index event moves
 * m_currentIndex, which decides the playing page, the highlighted point and the page named in
 * analytics. The button paths send one closing event before they close the window through the
 * manager, while a direct Close() sends none. The first-start variant overrides selection, points
 * and closing, and adds its own steps around the shared ones.
 */
#include "game/coloring/tutorial/tutorial_window.h"

#include "engine/render/camera.h"
#include "engine/scene/world.h"
#include "engine/ui/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/layout/fitters.h"
#include "engine/ui/raw_image.h"
#include "game/core/app_data/app_data_keys.h"
#include "game/sdk/consent_manager.h"
#include "game/sdk/corva_lune_plugin_wrapper.h"
#include "game/services/analytics_manager.h"
#include "game/ui/localization/translatable_text.h"
#include "game/ui/scroll/skein_scroll_rect.h"
#include "game/ui/settings/audio_manager.h"
#include "game/ui/window_manager.h"

namespace dotloom {

namespace {

constexpr char kPlayClip[] = "play";
constexpr char k3D[] = "3D";
constexpr char kOnboardingScreen[] = "onboarding_tutorial";
// Opened again from the settings, the window goes back to them rather than into a picture.
constexpr char kFromSettings[] = "settings";
constexpr char kStartKey[] = "tutor_start";
constexpr char kBackToSettingsKey[] = "tutor_got_it";

void PlayClick() {
  if (const Handle<AudioManager> audio = AudioManager::Instance()) audio->PlayClick();
}

// The window closes itself only when there is no manager. Close() is virtual, so a TutorialWindow
// still runs its own override then.
void CloseThroughManager(Handle<BaseWindow> window) {
  if (const Handle<WindowManager> windows = WindowManager::Instance()) {
    windows->CloseMe(window);
  } else {
    window->Close();
  }
}

}  // namespace

// ---- Pages

void TutorialPageBase::Describe(Fields& fields) { fields("animator", m_animator)("ratio", ratio); }

void TutorialPageBase::OnFirstFrame() {
  if (!ratio) return;
  ratio->SetRatio(kRatio);
  // A tall screen gets the narrower page ratio. A canvas of 1080 by 2400 gives 2.22 and keeps
  // kRatio; 1080 by 2520 gives 2.33, past kTallScreen, and switches to kTallRatio. The width test
  // avoids dividing by zero before layout.
  for (const Handle<Canvas>& canvas : Canvas::AllEnabled()) {
    const Rect& rect = canvas->GetNode()->GetRect();
    if (canvas->GetNode()->Name() == "Canvas" && rect.width > 0 && rect.height / rect.width >= kTallScreen)
      ratio->SetRatio(kTallRatio);
  }
}

void TutorialPageBase::Play() {
  if (m_animator) m_animator->Play(kPlayClip);
}

void TutorialPageBase::Stop() {}

void TutorialPage::Describe(Fields& fields) {
  TutorialPageBase::Describe(fields);
  fields("phoneImage", m_phoneImage)("phoneAndroid", m_phoneAndroid);
}

void TutorialPage::OnCreate() {
  if (m_phoneImage && m_phoneAndroid) {
    m_phoneImage->SetSprite(m_phoneAndroid);
    m_phoneImage->SetEnabled(true);
  }
}

void LongTapTutorialPage::Describe(Fields& fields) {
  TutorialPage::Describe(fields);
  fields("header", _header)("description", _description);
}

// The setting is read once per Init, so a change made while the page is showing appears at the
// next Init.
void LongTapTutorialPage::Init() {
  if (_description)
    _description->SetKey(AppData::SimpleSwipeEnabled.Get() ? "tutor_3_toggle_on" : "tutor_3_toggle_off");
}

// ---- TutorialWindow

void TutorialWindow::Describe(Fields& fields) {
  BaseWindow::Describe(fields);
  fields("scrollRect", m_skeinScrollRect)("pages", m_pages)("points", m_points)("image", image)("startButton",
                                                                                                m_startButton);
}

void TutorialWindow::OnCreate() {
  // The window's own buttons run its close steps, not the base window's plain close.
  if (BtnClose)
    Commands[BtnClose->GetNode()->Name()] = std::make_shared<SimpleActionClickCommand>([this] { CloseButtonClick(); });
  // Commands are keyed by node name, so the close and start buttons need different names;
  // otherwise this entry would replace the one above.
  if (m_startButton)
    Commands[m_startButton->GetNode()->Name()] =
        std::make_shared<SimpleActionClickCommand>([this] { StartButtonClick(); });
  // The handler is virtual, so this one subscription also reaches the override in
  // TutorialWindowAtStart.
  if (m_skeinScrollRect) m_skeinScrollRect->OnChangedIndex.Add(this, &TutorialWindow::OnSelectIndexHandler);
}

void TutorialWindow::OnDestroy() {
  if (m_skeinScrollRect) m_skeinScrollRect->OnChangedIndex.RemoveAll(this);
}

// Completion is stored on opening, not on closing, so a player who skips still counts as having
// had the tutorial. Type "3D" sets its own flag and every other type sets the general one.
void TutorialWindow::Init(const std::string& placement, const std::string& type) {
  // Set before SetIndex(0) below, so that an index event for page 0 is dropped as no change. That
  // is why the opening report, the points and the first Play are done explicitly here.
  m_currentIndex = 0;
  m_placement = placement;
  m_type = type;
  if (m_startButton) {
    if (const Handle<Node> label = m_startButton->GetNode()->Find("row/label")) {
      if (const Handle<TranslatableText> text = label->GetComponent<TranslatableText>())
        text->SetKey(placement == kFromSettings ? kBackToSettingsKey : kStartKey);
    }
  }
  const Vec2 size = GetNode()->GetRect().Size();
  for (const Handle<TutorialPageBase>& page : m_pages) {
    if (!page) continue;
    page->GetNode()->SetSizeDelta(size);
    page->Init();
  }
  if (m_skeinScrollRect) {
    m_skeinScrollRect->Reinit();
    m_skeinScrollRect->SetIndex(0);
  }
  AnalyticsManager::Instance().TutorOpened(m_type, 0);
  UpdatePoints();
  (m_type == k3D ? AppData::TutorialCompleted3D : AppData::TutorialCompleted).Set(true);
  if (!m_pages.empty() && m_pages[0]) m_pages[0]->Play();
}

void TutorialWindow::OnSelectIndexHandler(int index) {
  if (index == m_currentIndex) return;
  // Must run before m_currentIndex changes, since it names the page being left. Moving from 0 to 2
  // sends "continue" with 0, then deselects page 0, plays and selects page 2, and reports 2 as
  // opened.
  if (_isTutorPage)
    AnalyticsManager::Instance().TutorAction(index > m_currentIndex ? "continue" : "back", m_type, m_currentIndex);
  const int count = PagesCount();
  if (m_currentIndex >= 0 && m_currentIndex < count && m_pages[m_currentIndex])
    m_pages[m_currentIndex]->OnDeselectPage();
  m_currentIndex = index;
  if (m_currentIndex >= 0 && m_currentIndex < count && m_pages[m_currentIndex]) {
    m_pages[m_currentIndex]->Play();
    m_pages[m_currentIndex]->OnSelectPage();
  }
  UpdatePoints();
  if (_isTutorPage) AnalyticsManager::Instance().TutorOpened(m_type, m_currentIndex);
}

void TutorialWindow::UpdatePoints() {
  if (m_currentIndex < 0 || m_currentIndex >= PagesCount()) return;
  // Stops at the shorter of the two lists. OnSelectPoint and OnDeselectPoint index m_points
  // without a check, so callers have to keep i in range.
  for (int i = 0; i < PagesCount() && i < static_cast<int>(m_points.size()); ++i) {
    if (i == m_currentIndex) {
      OnSelectPoint(i);
    } else {
      OnDeselectPoint(i);
    }
  }
}

void TutorialWindow::OnSelectPoint(int i) {
  if (m_points[i]) m_points[i]->SetAlpha(kSelectedAlpha);
}

void TutorialWindow::OnDeselectPoint(int i) {
  if (m_points[i]) m_points[i]->SetAlpha(kDeselectedAlpha);
}

// Sends at most one event per window object, whichever button comes first. With 4 pages, leaving
// from index 3 reports closed with 4, a count from one; leaving from index 1 reports "skip" with
// 1, the plain index.
void TutorialWindow::SendCloseEvent(bool forceFinished) {
  if (_closeEventSent) return;
  _closeEventSent = true;
  if (forceFinished || m_currentIndex == PagesCount() - 1) {
    AnalyticsManager::Instance().TutorClosed(m_type, m_currentIndex + 1);
  } else {
    AnalyticsManager::Instance().TutorAction("skip", m_type, m_currentIndex);
  }
}

// The image and the cameras below this window are both detached, so neither keeps using the render
// texture. A second call only sets null again, which lets CloseButtonClick and Close() both do it.
void TutorialWindow::ReleaseTextures() {
  if (image) image->SetTexture(nullptr);
  for (const Handle<Camera>& camera : GetNode()->GetComponentsInChildren<Camera>(true)) camera->SetTarget(nullptr);
}

void TutorialWindow::CloseButtonClick() {
  ReleaseTextures();
  SendCloseEvent();
  CloseThroughManager(this);
  PlayClick();
}

void TutorialWindow::StartButtonClick() {
  SendCloseEvent();
  CloseThroughManager(this);
  PlayClick();
}

// Sends no tutorial analytics; that belongs to the button handlers. The result is true whatever
// the base class returns.
bool TutorialWindow::Close() {
  ReleaseTextures();
  BaseWindow::Close();
  CloseWithoutEventRaising();
  // Gone before its close animation could say so: the popups queued behind it wait for that word.
  if (const Handle<WindowManager> windows = WindowManager::Instance()) windows->OnChangePopupState(false);
  return true;
}

void TutorialWindow::DebugInit(int page) {
  std::string name = GetNode()->Name();
  // The cast to unsigned char is needed because std::tolower is undefined for negative values
  // other than EOF, which a plain char can hold.
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // A real Init, with its effects: it reports the tutorial as opened and sets TutorialCompleted3D.
  if (name.find("3d") != std::string::npos) Init("settings", k3D);
  for (const Handle<TutorialPageBase>& each : m_pages)
    if (each) each->GetNode()->SetActive(false);
  if (page >= 0 && page < PagesCount() && m_pages[page]) {
    m_pages[page]->GetNode()->SetActive(true);
    m_pages[page]->Init();
  }
  // UpdatePoints would highlight m_currentIndex, which this method does not move to the requested
  // page, so the points are set directly.
  for (int i = 0; i < static_cast<int>(m_points.size()); ++i) OnDeselectPoint(i);
  if (page >= 0 && page < static_cast<int>(m_points.size())) OnSelectPoint(page);
}

// ---- TutorialWindowAtStart

void TutorialWindowAtStart::Describe(Fields& fields) {
  TutorialWindow::Describe(fields);
  fields("button", m_button)("tutorialText", m_tutorialText);
}

void TutorialWindowAtStart::OnFirstFrame() {
  TutorialWindow::OnFirstFrame();
  if (m_button) {
    // Cleared first so that Continue is the button's only handler.
    m_button->OnClick.Clear();
    m_button->OnClick.Add(this, &TutorialWindowAtStart::Continue);
  }
  if (m_tutorialText) m_tutorialText->SetActive(true);
}

void TutorialWindowAtStart::Continue() {
  if (m_skeinScrollRect && m_skeinScrollRect->NextAvailable()) return m_skeinScrollRect->NextButtonClick();
  // No next page is left, so this normally counts as finishing: SendCloseEvent sees the last index
  // and reports closed, not "skip".
  CloseButtonClick();
}

void TutorialWindowAtStart::OnSelectIndexHandler(int index) {
  // This and the screen name come before the base call, so they also happen when the index is
  // unchanged and the base handler returns at once.
  if (m_button && !m_button->GetNode()->IsActiveSelf()) m_button->GetNode()->SetActive(true);
  CorvaLunePluginWrapper::Instance().SetActiveScreen(kOnboardingScreen);
  TutorialWindow::OnSelectIndexHandler(index);
}

// The back button ends here too, through BackButtonClick. The consent step comes last, after the
// window has been told to close; a direct Close() runs neither it nor the flag.
void TutorialWindowAtStart::CloseButtonClick() {
  AppData::IsFirstInappClosed.Set(true);
  TutorialWindow::CloseButtonClick();
  ConsentManager::ExecuteOnBoadringClose();
}

void TutorialWindowAtStart::OnPause(bool paused) {
  // On return from a pause, scrolls to the element the scroll rect holds as current, so that a
  // move cut short ends on a page.
  if (!paused && m_skeinScrollRect) m_skeinScrollRect->MoveToIndex(m_skeinScrollRect->CurrentElement());
}

// Replaces the base version without calling it: points here differ by colour, not by the alpha
// values of TutorialWindow.
void TutorialWindowAtStart::OnSelectPoint(int i) {
  if (m_points[i]) m_points[i]->SetColor(m_selectPointColor);
}

void TutorialWindowAtStart::OnDeselectPoint(int i) {
  if (m_points[i]) m_points[i]->SetColor(m_deselectPointColor);
}

DOTLOOM_COMPONENT(TutorialPage)
DOTLOOM_COMPONENT(LongTapTutorialPage)
DOTLOOM_COMPONENT(TutorialWindow)
DOTLOOM_COMPONENT(TutorialWindowAtStart)

}  // namespace dotloom
