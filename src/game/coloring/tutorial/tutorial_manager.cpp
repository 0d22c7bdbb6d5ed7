/*
 * Decides which tutorial hint is on screen and records which ones the player has learned.
 * StartTutorials waits for the workbook, loads the saved flags, subscribes to the booster model
 * and the palette, and replays the current page; from then on page and booster events show or hide
 * hints, with activeTutor naming the current one. A true isTutorialZoom or isTutorialBooster means
 * done and keeps that hint away; HideTutorial sets them only when called with saveState.
 */
#include "game/coloring/tutorial/tutorial_manager.h"

#include <stdexcept>

#include "engine/scene/sole.h"
#include "engine/tasks/waits.h"
#include "game/catalogue/data_manager.h"
#include "game/coloring/boosters_data.h"
#include "game/coloring/palette/colors_panel.h"
#include "game/coloring/tutorial/tutorial_double_tap.h"
#include "game/coloring/workbook_model.h"
#include "game/core/app_data/app_data_keys.h"
#include "game/economy/game_progress.h"
#include "game/sdk/ab_switches.h"

namespace dotloom {

namespace {

constexpr int kBoosterPage = 0;

// Points into the workbook model, which may be gone by the next event or by OnDestroy, so it is
// looked up at each use and not kept.
SpecBoostersModel* Boosters() {
  WorkbookModel* model = WorkbookModel::Instance();
  return model ? &model->specBoostersModel : nullptr;
}

bool BombOrLasso(const SpecBoostersModel& boosters) { return boosters.BombMode() || boosters.LassoMode(); }

bool MetaFingerShown() {
  const std::shared_ptr<GameProgress> progress = DataManager::Instance().gameProgress();
  return progress && progress->ShowedMetaTutorFinger();
}

}  // namespace

TutorialManager& TutorialManager::Instance() {
  static TutorialManager standIn;
  const Handle<TutorialManager> live = Sole<TutorialManager>::Get();
  return live ? *live : standIn;
}

bool TutorialManager::HasInstance() { return Sole<TutorialManager>::Get() != nullptr; }

void TutorialManager::Describe(Fields& fields) {
  fields("tutorialZoom", _tutorialZoom)("tutorialBooster", _tutorialBooster)(
      "tutorialBoosterFirst", _tutorialBoosterFirst)("colorsPanel", _colorsPanel);
}

void TutorialManager::OnCreate() { Sole<TutorialManager>::Register(this, IfOneLives::Replace); }

void TutorialManager::OnFirstFrame() { Component::StartRoutine(StartTutorials()); }

Task<> TutorialManager::StartTutorials() {
  // The meta game's scene has no workbook; its finger does not wait for one.
  co_await WaitUntil([] { return WorkbookModel::Instance() != nullptr; });
  if (AppData::UpdateTo6_1.Get()) co_return;
  const std::shared_ptr<BoostersData> counts = DataManager::Instance().BoostersData();
  // Missing counts, or either count at zero, mark the booster lesson as done: Bombs 3 with Wands 0
  // sets the flag. This must precede the read below, or isTutorialBooster would stay false in this
  // scene.
  if (!AppData::IsShowBoosterTutorial.Get() && (!counts || counts->Bombs == 0 || counts->Wands == 0))
    AppData::IsShowBoosterTutorial.Set(true);
  isTutorialBooster = AppData::IsShowBoosterTutorial.Get();
  isTutorialZoom = AppData::IsShowZoomTutorial.Get();
  isTutorialMeta = MetaFingerShown();
  if (_colorsPanel) co_await WaitUntil([panel = _colorsPanel] { return !panel || panel->IsShakeAnimationFinished(); });
  if (!isTutorialBooster || !isTutorialZoom) {
    if (SpecBoostersModel* boosters = Boosters()) Subscribe(*boosters);
    if (_colorsPanel) _colorsPanel->OnColorPageIndexOpened.Add(this, &TutorialManager::OnColorPageIndexOpened);
    callbackSubscribed = true;
  }
  // The palette's current page was opened before the subscription, so the handler is called once
  // by hand for it.
  if (_colorsPanel) OnColorPageIndexOpened(_colorsPanel->CurrentPageIndex());
}

void TutorialManager::Subscribe(SpecBoostersModel& boosters) {
  boosters.OnBombModeChanged.Add(this, &TutorialManager::OnBombModeChanged);
  boosters.OnLassoModeChanged.Add(this, &TutorialManager::OnLassoModeChanged);
  boosters.OnStateChanged.Add(this, &TutorialManager::OnBoostersStateChanged);
}

void TutorialManager::OnDestroy() {
  if (callbackSubscribed) {
    if (SpecBoostersModel* boosters = Boosters()) {
      boosters->OnBombModeChanged.RemoveAll(this);
      boosters->OnLassoModeChanged.RemoveAll(this);
      boosters->OnStateChanged.RemoveAll(this);
    }
    if (_colorsPanel) _colorsPanel->OnColorPageIndexOpened.RemoveAll(this);
  }
  Sole<TutorialManager>::Forget(this);
}

// Page 0 belongs to the booster hint, other pages to the zoom hint. Changing between them hides
// the old hint with saveState false, so it does not count as learned: going from page 1 to page 0
// and back shows an unlearned zoom hint again.
void TutorialManager::OnColorPageIndexOpened(int index) {
  if (index != kBoosterPage) {
    if (activeTutor == TutorType::Boost) HideTutorial(TutorType::Boost, false, false);
    if (isTutorialZoom || activeTutor == TutorType::Zoom || !_tutorialZoom) return;
    // Seen once is enough to let the next new picture teach the double tap.
    if (AbColorSwitcher::Instance().IsEnabled() && !AppData::IsShowDoubleTapTutorial.Get())
      AppData::IsShowZoomTutorial.Set(true);
    activeTutor = TutorType::Zoom;
    _tutorialZoom->SetActive(true);
    _tutorialZoom->StartFromAlpha(false);
    return;
  }
  // With bomb or lasso on, this call may already put up the board hint and make Boost active; the
  // next line then returns.
  if (activeTutor == TutorType::Zoom) HideTutorial(TutorType::Zoom, false, false);
  if (isTutorialBooster || activeTutor == TutorType::Boost || !_tutorialBoosterFirst) return;
  activeTutor = TutorType::Boost;
  _tutorialBoosterFirst->SetActive(true);
  _tutorialBoosterFirst->StartFromAlpha(false);
}

void TutorialManager::OnBombModeChanged(SpecBoostersModel& boosters) {
  if (boosters.BombMode()) ShowTutorialBooster();
}

void TutorialManager::OnLassoModeChanged(SpecBoostersModel& boosters) {
  if (boosters.LassoMode()) ShowTutorialBooster();
}

void TutorialManager::OnBoostersStateChanged(SpecBoostersModel& boosters) {
  // A change with bomb or lasso on counts as learned and is saved; the cell finder only takes the
  // hint away, so it can come back.
  if (BombOrLasso(boosters)) {
    HideTutorial(TutorType::Boost, true, false);
  } else if (boosters.CellFinderMode()) {
    HideTutorial(TutorType::Boost, false, false);
  }
}

void TutorialManager::ShowTutorialBooster() {
  if (AppData::UpdateTo6_1.Get() || isTutorialBooster) return;
  if (_tutorialBoosterFirst) _tutorialBoosterFirst->SetActive(false);
  activeTutor = TutorType::Boost;
  if (!_tutorialBooster) return;
  _tutorialBooster->SetActive(true);
  _tutorialBooster->StartFromAlpha();
}

void TutorialManager::ShowTutorialMeta() {
  if (AppData::UpdateTo6_1.Get()) return;
  activeTutor = TutorType::Meta;
  if (!_tutorialBooster) return;
  _tutorialBooster->SetActive(true);
  // The meta finger borrows the booster hint: true picks the right hand, and this overload leaves
  // the camera alone.
  _tutorialBooster->StartFromAlpha(true);
}

void TutorialManager::HideBoosterHints() {
  if (_tutorialBooster) _tutorialBooster->SetActive(false);
  if (_tutorialBoosterFirst) _tutorialBoosterFirst->SetActive(false);
}

void TutorialManager::HideTutorial(TutorType type, bool saveState, bool changePanel) {
  // The type need not be the active hint: HideTutorial(Boost, true, false) while Zoom is active
  // saves an unlearned Boost as learned and leaves activeTutor at Zoom. With no active hint
  // nothing is hidden or saved.
  if (AppData::UpdateTo6_1.Get() || activeTutor == TutorType::None) return;
  switch (type) {
    case TutorType::Meta:
      // In a scene with no workbook StartTutorials stays in its first wait, so this flag is false
      // until a saving call sets it.
      if (!isTutorialMeta) {
        if (saveState) {
          isTutorialMeta = true;
          DataManager& data = DataManager::Instance();
          if (const std::shared_ptr<GameProgress> progress = data.gameProgress()) {
            progress->SetShowedMetaTutorFinger(true);
            data.SaveGameProgress();
          }
        }
        if (_tutorialBooster) _tutorialBooster->SetActive(false);
      }
      break;
    case TutorType::Boost:
      if (!isTutorialBooster) {
        if (saveState) {
          isTutorialBooster = true;
          AppData::IsShowBoosterTutorial.Set(true);
        }
        HideBoosterHints();
      }
      break;
    case TutorType::Zoom:
      if (!isTutorialZoom && !changePanel) {
        if (saveState) {
          isTutorialZoom = true;
          AppData::IsShowZoomTutorial.Set(true);
        }
        if (const SpecBoostersModel* boosters = Boosters(); boosters && BombOrLasso(*boosters)) ShowTutorialBooster();
        if (_tutorialZoom) _tutorialZoom->SetActive(false);
      }
      break;
    // None and DoubleTap end here; the double-tap window closes itself.
    default: throw std::out_of_range("type: " + EnumName(type));
  }
  // The Zoom case may have made Boost active through ShowTutorialBooster; clearing without this
  // test would lose that.
  if (type == activeTutor) activeTutor = TutorType::None;
}

void TutorialManager::DisableZoomTutorial() {
  if (activeTutor != TutorType::Zoom) return;
  HideTutorial(TutorType::Zoom, true, false);
  // HideTutorial returns before saving while UpdateTo6_1 is set, so the zoom lesson is recorded
  // here too.
  AppData::IsShowZoomTutorial.Set(true);
  isTutorialZoom = true;
  if (_tutorialZoom) _tutorialZoom->SetActive(false);
}

void TutorialManager::OnDoubleTapColorChosen() {
  if (const Handle<TutorialDoubleTap> window = TutorialDoubleTap::Current()) window->OnDoubleTap();
}

DOTLOOM_COMPONENT(TutorialManager)

}  // namespace dotloom
