/*
 * Runs the bomb, lasso and cell-finder buttons from one shared base, with a BoosterKind table
 * supplying the model calls that differ. A button first waits for the workbook model, then
 * subscribes to its events and pulls the current state once. Later count changes update the number
 * at once, while the plus sign is refreshed in the next update through a flag. Clicks go the other
 * way, into the model: they arm a mode, spend a cell finder or open the offer, whose reward comes
 * back through OnReward. The bounce at the end is a separate component with its own timer.
 */
#include "game/coloring/boosters/booster_buttons.h"

#include <fmt/format.h>

#include "engine/scene/fields.h"
#include "engine/scene/time.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/mask.h"
#include "engine/ui/text.h"
#include "game/coloring/number_coloring.h"
#include "game/coloring/session/new_workbook_manager.h"
#include "game/coloring/workbook_model.h"
#include "game/economy/unlocking_controller_window.h"
#include "game/sdk/ads_wrapper.h"
#include "game/sdk/corva_lune_plugin_wrapper.h"
#include "game/services/analytics_manager.h"
#include "game/ui/settings/audio_manager.h"

namespace dotloom {

DOTLOOM_COMPONENT(BombButton)
DOTLOOM_COMPONENT(LassoButton)
DOTLOOM_COMPONENT(CellsFinderButton)
DOTLOOM_COMPONENT(CellsFinderBounce)

namespace {

// Buttons keep a reference to their kind, not a copy, so these tables must live as long as any
// button does.
const BoosterKind kBomb{&SpecBoostersModel::BombCount,
                        &SpecBoostersModel::BombMode,
                        &SpecBoostersModel::ChangeBombMode,
                        &SpecBoostersModel::AddBomb,
                        UnlockingWindowMode::Bomb,
                        [](int count) { AnalyticsManager::Instance().BombClicked(count); },
                        true};
const BoosterKind kLasso{&SpecBoostersModel::LassoCount,
                         &SpecBoostersModel::LassoMode,
                         &SpecBoostersModel::ChangeLassoMode,
                         &SpecBoostersModel::AddLasso,
                         UnlockingWindowMode::Lasso,
                         [](int count) { AnalyticsManager::Instance().LassoClicked(count); },
                         true};
const BoosterKind kCellsFinder{&SpecBoostersModel::CellsFindersCount,
                               &SpecBoostersModel::CellFinderMode,
                               &SpecBoostersModel::ChangeCellFinderMode,
                               &SpecBoostersModel::AddCellsFinder,
                               UnlockingWindowMode::CellFinder,
                               [](int count) { AnalyticsManager::Instance().CellsFinderClicked(count); },
                               false};

void PlayClick() {
  if (const auto audio = AudioManager::Instance()) audio->PlayClick();
}

}  // namespace

// ---- Every booster button

void BoosterButton::Describe(Fields& fields) {
  Component::Describe(fields);
  fields("activePointer", m_activePointer)("countField", m_countField)("countFieldCopy", m_countFieldCopy)(
      "plus", m_plus)("adText", m_adText)("button", m_button)("plusButton", m_plusButton);
}

void BoosterButton::OnCreate() {
  const auto bind = [this](const Handle<Node>& node, void (BoosterButton::*method)()) {
    // Without a button field the component listens on its own node; a node that has no Button is
    // passed over silently.
    if (const Handle<Button> button = node ? node->GetComponent<Button>() : nullptr) button->OnClick.Add(this, method);
  };
  bind(m_button ? m_button : GetNode(), &BoosterButton::Click);
  bind(m_plusButton, &BoosterButton::PlusClick);
}

void BoosterButton::OnEnable() {
  // Each enabling before the subscription may start another wait, so several can be pending at
  // once; the second check of m_subscribed, after the wait, lets just one of them subscribe.
  if (!m_subscribed) StartRoutine(WaitForModel());
}

Task<> BoosterButton::WaitForModel() {
  co_await WaitUntil([] { return WorkbookModel::Instance() != nullptr; });
  if (m_subscribed) co_return;
  m_subscribed = true;
  CorvaLunePluginWrapper::Instance().OnVideoAvailabilityChanged.Add(this, &BoosterButton::OnVideoAvailabilityChanged);
  _workbookModel = WorkbookModel::Instance();
  SpecBoostersModel& model = _workbookModel->specBoostersModel;
  if (m_kind.showsPointer) {
    // The kind is recognised by its mode getter: a table that shows the pointer but has any getter
    // other than BombMode listens to the lasso's event.
    Event<SpecBoostersModel&>& modeEvent =
        m_kind.mode == &SpecBoostersModel::BombMode ? model.OnBombModeChanged : model.OnLassoModeChanged;
    modeEvent.Add(this, &BoosterButton::OnModeChanged);
  } else {
    model.OnCellsFinderModeChanged.Add(this, &BoosterButton::OnModeChanged);
  }
  model.OnStateChanged.Add(this, &BoosterButton::OnCountChanged);
  // The model may have changed before this button subscribed, so the handlers are called once by
  // hand to show its present state.
  if (m_kind.showsPointer) OnModeChanged(model);
  OnCountChanged(model);
  OnVideoAvailabilityChanged();
  UpdateAdTextState();
}

void BoosterButton::OnDestroy() {
  if (!m_subscribed) return;
  CorvaLunePluginWrapper::Instance().OnVideoAvailabilityChanged.Remove(this,
                                                                       &BoosterButton::OnVideoAvailabilityChanged);
  // The holder may have gone with its scene; its events went with it.
  if (_workbookModel && WorkbookModel::Instance() == _workbookModel) {
    SpecBoostersModel& model = _workbookModel->specBoostersModel;
    // Just one of the three was subscribed in WaitForModel; going through them all saves working
    // out the kind again.
    for (Event<SpecBoostersModel&>* event :
         {&model.OnBombModeChanged, &model.OnLassoModeChanged, &model.OnCellsFinderModeChanged}) {
      event->Remove(this, &BoosterButton::OnModeChanged);
    }
    model.OnStateChanged.Remove(this, &BoosterButton::OnCountChanged);
  }
}

SpecBoostersModel* BoosterButton::Model() const {
  // Looked up at every call instead of using _workbookModel, which is a plain pointer and may be
  // stale once the holder's scene is gone.
  WorkbookModel* holder = WorkbookModel::Instance();
  return holder ? &holder->specBoostersModel : nullptr;
}

int BoosterButton::Count() const {
  const SpecBoostersModel* model = Model();
  return model ? (model->*m_kind.count)() : 0;
}

void BoosterButton::OnModeChanged(SpecBoostersModel& model) {
  if (m_kind.showsPointer && m_activePointer) m_activePointer->SetActive((model.*m_kind.mode)());
}

void BoosterButton::OnCountChanged(SpecBoostersModel& model) {
  const int count = (model.*m_kind.count)();
  const std::string text = fmt::format("{}", count);
  for (const Handle<Text>& field : {m_countField, m_countFieldCopy}) {
    if (!field) continue;
    field->SetText(text);
  }
  // The number's parent node is what gets hidden, so at 0 everything under it goes too, and the
  // plus sign takes over at the next update. The copy's parent is left as it is.
  if (m_countField) m_countField->GetNode()->Parent()->SetActive(count > 0);
  OnVideoAvailabilityChanged();
}

void BoosterButton::OnUpdate() {
  // Several changes within one frame, such as a new count and new video availability, cost a
  // single refresh.
  if (!m_needUpdatePlusState) return;
  m_needUpdatePlusState = false;
  if (m_plus) m_plus->SetActive(Count() == 0);
  UpdateAdTextState();
}

void BoosterButton::UpdateAdTextState() {
  if (m_adText) m_adText->SetActive(false);
}

void BoosterButton::PlusClick() {
  PlayClick();
  // The offer can outlast the button, so the callback holds a handle and drops the answer when the
  // button is gone.
  UnlockingControllerWindow::Open(m_kind.unlockingWindowMode, [button = Handle<BoosterButton>(this)](
                                                                  bool success, int count, const std::string& reason) {
    if (button) button->OnReward(success, count, reason);
  });
}

void BoosterButton::OnReward(bool success, int count, const std::string& reason) {
  SpecBoostersModel* model = Model();
  if (!success || !model) return;
  (model->*m_kind.add)(count, reason);
  (model->*m_kind.arm)(true);
}

void BoosterButton::CheatButtonClick() {
  // Adds to the count without arming the mode, unlike a reward.
  if (SpecBoostersModel* model = Model()) (model->*m_kind.add)(kCheatCount, "ad");
}

// ---- The three kinds

BombButton::BombButton() : BoosterButton(kBomb) {}
LassoButton::LassoButton() : BoosterButton(kLasso) {}
CellsFinderButton::CellsFinderButton() : BoosterButton(kCellsFinder) {}

namespace {

// The bomb and the lasso: pressing arms the mode and never disarms it.
void ArmingClick(BoosterButton& button, const BoosterKind& kind, SpecBoostersModel& model) {
  if (!(model.*kind.mode)()) (model.*kind.arm)(true);
  const int count = (model.*kind.count)();
  // PlusClick plays the click sound itself, so this branch returns before the call below and the
  // sound is heard once. The tap is reported with 0.
  if (count <= 0) {
    button.PlusClick();
    kind.reportTap(0);
    return;
  }
  PlayClick();
  kind.reportTap(count);
}

}  // namespace

void BombButton::Click() {
  if (SpecBoostersModel* model = Model()) ArmingClick(*this, m_kind, *model);
}

void LassoButton::Click() {
  if (SpecBoostersModel* model = Model()) ArmingClick(*this, m_kind, *model);
}

void CellsFinderButton::Describe(Fields& fields) {
  BoosterButton::Describe(fields);
  fields("iconPanel", m_iconPanelTransform);
}

void CellsFinderButton::Click() {
  SpecBoostersModel* model = Model();
  if (!model) return;
  const int count = model->CellsFindersCount();
  if (count <= 0) {
    PlusClick();
    m_kind.reportTap(0);
    return;
  }
  m_kind.reportTap(count);
  const Handle<NewWorkbookManager> session = NewWorkbookManager::Instance();
  NumberColoring* board = session ? session->GetNumberColoring() : nullptr;
  // Order matters here: the board must find a cell before the pulse, the mode change and the
  // spending, so a failed search costs nothing, though the tap is already reported.
  if (!board || !board->TryToUseCellFinder(true)) return;  // No open cell to show: nothing is spent.
  if (m_iconPanelTransform) {
    // A quick second press may find the icon still enlarged; starting from 1 keeps the pulses from
    // building on each other.
    m_iconPanelTransform->SetLocalScale(Vec3(1));
    Sequence pulse(this);
    pulse.Append(Tweens::Scale(m_iconPanelTransform, kPulseScale, kPulseSeconds));
    pulse.Append(Tweens::Scale(m_iconPanelTransform, 1, kPulseSeconds));
  }
  PlayClick();
  model->ChangeCellFinderMode(true);
  model->SpendCellsFinder();
}

// ---- The bounce

namespace {

// False while a mask above clips the node away wholly, as the palette's strip does with the page it has scrolled off.
bool IsWithinMasks(const Node& node) {
  // Each mask is compared with the node's own rectangle, and a partial overlap counts as visible.
  // The node's own mask, if it has one, is not considered, since the walk begins at its parent.
  const Rect rect = ScreenRect(node);
  for (Handle<Node> parent = node.Parent(); parent; parent = parent->Parent()) {
    if (parent->GetComponent<RectMask>() && !rect.Overlaps(ScreenRect(*parent))) return false;
  }
  return true;
}

}  // namespace

void CellsFinderBounce::Describe(Fields& fields) {
  Component::Describe(fields);
  fields("delay", m_delayBetweenBounce);
}

void CellsFinderBounce::OnUpdate() {
  // These returns leave the timer as it stands, so a pause or an advert suspends the delay without
  // restarting it.
  if (m_paused || _tween.IsActive() || AdsWrapper::Instance().FullScreenAdVisible()) return;
  // Unseen, a bounce would only redraw the window for over a second: the time counts while the button can be seen.
  if (!IsWithinMasks(*GetNode())) return;
  _timer += Time::Delta();
  if (_timer < m_delayBetweenBounce) return;
  // The timer restarts when the bounce ends, so the delay runs from the end of one to the start of the next.
  const Handle<Node> node = GetNode();
  Sequence bounce(this);
  bounce.Append(Tweens::Scale(node, kBounceScale, kBounceHalfSeconds).SetEase(Ease::Linear));
  bounce.Append(Tweens::Scale(node, 1, kBounceHalfSeconds).SetEase(Ease::Linear));
  // Each loop ends at scale 1, so restarting shows no jump. Two loops of 0.3 s up and 0.3 s down
  // last 1.2 s; with the default delay of 20 s, bounces begin at least about 21.2 s apart.
  bounce.SetLoops(kBounces, LoopType::Restart);
  bounce.OnComplete([this] { _timer = 0; });
  // Kept so that the check at the top of the update can hold off a second bounce: until this one
  // completes, _timer is still at or above the delay.
  _tween = bounce;
}

}  // namespace dotloom
