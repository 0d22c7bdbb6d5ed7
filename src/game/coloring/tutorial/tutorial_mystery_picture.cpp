/*
 * Drives a paged tutorial in which the current page plays its animation and a page that is left
 * goes back to its first frame. Each continue button raises an event that the window binds to that
 * page's number; the window then scrolls on or, from the last page, closes and stores completion.
 * The scroll rect's index event and the end of a scroll both lead to OnPageChanged, which compares
 * with _currentIndex, so a page reported twice is handled once.
 */
#include "game/coloring/tutorial/tutorial_mystery_picture.h"

#include "engine/ui/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "game/core/app_data/app_data_keys.h"
#include "game/services/analytics_manager.h"
#include "game/ui/scroll/skein_scroll_rect.h"
#include "game/ui/settings/audio_manager.h"
#include "game/ui/window_manager.h"

namespace dotloom {

namespace {

constexpr char kPlayClip[] = "play";

}  // namespace

// ---- Page

void TutorialMysteryPicturePage::Describe(Fields& fields) {
  TutorialPageBase::Describe(fields);
  fields("animationTutorial", _animationTutorial)("continueBtn", _continueBtn);
}

void TutorialMysteryPicturePage::OnCreate() {
  if (_continueBtn) _continueBtn->OnClick.Add(this, [this] { ContinueButtonClicked.Raise(); });
}

void TutorialMysteryPicturePage::OnDestroy() { ContinueButtonClicked.Clear(); }

void TutorialMysteryPicturePage::Init() { DefaultView(); }

// The first frame of the animation, held still.
void TutorialMysteryPicturePage::DefaultView() {
  if (!_animationTutorial) return;
  // Play comes before Stop so that the clip freezes at its start and not at the frame it had
  // reached when the page was left.
  _animationTutorial->Play(kPlayClip);
  _animationTutorial->Stop();
}

void TutorialMysteryPicturePage::OnSelectPage() {
  TutorialPageBase::OnSelectPage();
  if (_animationTutorial) _animationTutorial->Play(kPlayClip);
}

void TutorialMysteryPicturePage::OnDeselectPage() {
  TutorialPageBase::OnDeselectPage();
  DefaultView();
}

// ---- Window

void TutorialMysteryPicture::Describe(Fields& fields) {
  BaseWindow::Describe(fields);
  fields("skeinScrollRect", _skeinScrollRect)("pages", _pages)("content", _content);
}

void TutorialMysteryPicture::OnCreate() {
  BaseWindow::OnCreate();
  if (_skeinScrollRect) _skeinScrollRect->OnChangedIndex.Add(this, &TutorialMysteryPicture::OnPageChanged);
  for (int i = 0; i < static_cast<int>(_pages.size()); ++i)
    if (_pages[i]) _pages[i]->ContinueButtonClicked.Add(this, [this, i] { OnContinue(i); });
  // Page 0 is reported here because OnPageChanged returns early for it: it is already the current
  // index.
  OnOpen.Add(this, [] { AnalyticsManager::Instance().MysteryTutorOpened(0); });
}

void TutorialMysteryPicture::OnFirstFrame() {
  BaseWindow::OnFirstFrame();
  // For the same reason no page change will start the first animation, so it is selected by hand.
  if (!_pages.empty() && _pages[0]) _pages[0]->OnSelectPage();
}

void TutorialMysteryPicture::OnDestroy() {
  if (_skeinScrollRect) _skeinScrollRect->OnChangedIndex.RemoveAll(this);
}

void TutorialMysteryPicture::Init() {
  _currentIndex = 0;
  if (_content) {
    float width = GetNode()->GetRect().width;
    if (const Handle<Canvas> canvas = GetNode()->GetComponentInParents<Canvas>())
      width = canvas->GetNode()->GetRect().width;
    // One canvas width per page: 3 pages on a 1080-wide canvas give 3240. Null entries in _pages
    // still take up a slot.
    _content->SetSizeDelta({width * static_cast<float>(_pages.size()), _content->SizeDelta().y});
  }
  const Vec2 size = GetNode()->GetRect().Size();
  for (const Handle<TutorialMysteryPicturePage>& page : _pages) {
    if (!page) continue;
    page->GetNode()->SetSizeDelta(size);
    page->Init();
  }
  if (_skeinScrollRect) {
    _skeinScrollRect->Reinit();
    _skeinScrollRect->SetIndex(0);
  }
}

void TutorialMysteryPicture::OnContinue(int page) {
  if (page >= static_cast<int>(_pages.size()) - 1) return CloseFromLastPage();
  // With 3 pages, pages 0 and 1 move on and page 2 has closed above. Without a scroll rect the
  // page is switched directly.
  if (!_skeinScrollRect) return OnPageChanged(page + 1);
  // The callback runs when the scroll is done, so it tests a handle to the window instead of
  // relying on a bare this.
  _skeinScrollRect->MoveToIndex(page + 1, [window = Handle<TutorialMysteryPicture>(this), page] {
    if (window) window->OnPageChanged(page + 1);
  });
}

void TutorialMysteryPicture::OnPageChanged(int index) {
  if (index == _currentIndex) return;
  const int count = static_cast<int>(_pages.size());
  const int old = _currentIndex;
  if (old >= 0 && old < count && _pages[old]) {
    _pages[old]->Stop();
    _pages[old]->OnDeselectPage();
  }
  _currentIndex = index;
  if (index >= 0 && index < count && _pages[index]) {
    _pages[index]->Play();
    _pages[index]->OnSelectPage();
  }
  // Pages count from zero: going from 1 to 2 sends "continue" with 1, then opened with 2; the way
  // back sends "back" with 2, then opened with 1.
  AnalyticsManager::Instance().MysteryTutorAction(index > old ? "continue" : "back", old);
  AnalyticsManager::Instance().MysteryTutorOpened(index);
}

void TutorialMysteryPicture::CloseFromLastPage() {
  if (const Handle<WindowManager> windows = WindowManager::Instance()) {
    windows->CloseMe(this);
  } else {
    Close();
  }
  if (const Handle<AudioManager> audio = AudioManager::Instance()) audio->PlayClick();
  AppData::MysteryTutorialCompleted.Set(true);
  AnalyticsManager::Instance().MysteryTutorClosed(_currentIndex);
}

void TutorialMysteryPicture::DebugInit(int page) {
  if (_skeinScrollRect) _skeinScrollRect->SetIndex(page);
  if (page >= 0 && page < static_cast<int>(_pages.size()) && _pages[page]) _pages[page]->Init();
}

DOTLOOM_COMPONENT(TutorialMysteryPicturePage)
DOTLOOM_COMPONENT(TutorialMysteryPicture)

}  // namespace dotloom
