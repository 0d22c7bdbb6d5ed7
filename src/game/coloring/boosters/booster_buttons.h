// The three buttons of the palette's booster page, which arm a booster or, when none is left, offer more for a
// rewarded video; and the periodic bounce that draws the eye to the cell-finder button.
#pragma once

#include <string>

#include "engine/scene/node.h"
#include "engine/tasks/task.h"
#include "engine/tween/tween.h"

namespace dotloom {

class SpecBoostersModel;
class Text;
class WorkbookModel;
enum class UnlockingWindowMode;

// What sets one kind of booster apart: its count, mode and the calls that arm, add and report it.
struct BoosterKind {
  int (SpecBoostersModel::*count)() const;
  bool (SpecBoostersModel::*mode)() const;
  void (SpecBoostersModel::*arm)(bool forceEnable);
  void (SpecBoostersModel::*add)(int number, const std::string& reason);
  UnlockingWindowMode unlockingWindowMode;
  void (*reportTap)(int count);
  bool showsPointer;  // The cell finder has no armed marker.
};

class BoosterButton : public Component {
 public:
  static constexpr int kCheatCount = 5;

  virtual void Click() = 0;
  void PlusClick();
  void CheatButtonClick();
  void UpdateAdTextState();
  int Count() const;
  // The offer's answer: a reward adds the boosters and arms their mode; a close without one changes nothing.
  void OnReward(bool success, int count, const std::string& reason);

  // activePointer, countField, countFieldCopy, plus, adText, button, plusButton
  void Describe(Fields& fields) override;

 protected:
  explicit BoosterButton(const BoosterKind& kind) : m_kind(kind) {}

  void OnCreate() override;
  void OnEnable() override;
  void OnUpdate() override;
  void OnDestroy() override;

  SpecBoostersModel* Model() const;
  void OnModeChanged(SpecBoostersModel& model);
  void OnCountChanged(SpecBoostersModel& model);
  void OnVideoAvailabilityChanged() { m_needUpdatePlusState = true; }

  const BoosterKind& m_kind;
  Handle<Node> m_activePointer;
  Handle<Text> m_countField, m_countFieldCopy;
  Handle<Node> m_plus, m_adText;
  Handle<Node> m_button, m_plusButton;
  bool m_needUpdatePlusState = false;
  WorkbookModel* _workbookModel = nullptr;

 private:
  Task<> WaitForModel();
  bool m_subscribed = false;
};

// Arms the bomb; the board spends it when it is applied.
class BombButton final : public BoosterButton {
 public:
  BombButton();
  void Click() override;
};

// Arms the lasso; the board spends it when it is applied.
class LassoButton final : public BoosterButton {
 public:
  LassoButton();
  void Click() override;
};

// Moves the camera to a cell still open, and spends one.
class CellsFinderButton final : public BoosterButton {
 public:
  static constexpr float kPulseScale = 1.02f;
  static constexpr float kPulseSeconds = 0.1f;

  CellsFinderButton();
  void Click() override;

  // iconPanel, and the fields of every booster button
  void Describe(Fields& fields) override;

 private:
  Handle<Node> m_iconPanelTransform;
};

// Bounces its node twice every so often, counting only the time it is free to and can be seen.
class CellsFinderBounce final : public Component {
 public:
  static constexpr float kBounceScale = 1.3f;
  static constexpr float kBounceHalfSeconds = 0.3f;
  static constexpr int kBounces = 2;

  float DelayBetweenBounce() const { return m_delayBetweenBounce; }
  void SetDelayBetweenBounce(float seconds) { m_delayBetweenBounce = seconds; }
  bool Paused() const { return m_paused; }
  void SetPaused(bool paused) { m_paused = paused; }
  void ResetTimer() { _timer = 0; }
  float Timer() const { return _timer; }

  // delay
  void Describe(Fields& fields) override;

 private:
  void OnUpdate() override;

  float m_delayBetweenBounce = 20;
  float _timer = 0;
  Tween _tween;
  bool m_paused = false;
};

}  // namespace dotloom
