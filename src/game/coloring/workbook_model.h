// The state that the pieces of a colouring screen share while a picture is open: the brush, the current colour and
// the armed booster with the booster counts. The scene that colours creates the holder and drops it at its end.
#pragma once

#include <memory>
#include <string>

#include "base/color.h"
#include "base/event.h"

namespace dotloom {

class ColorizationModeModel {
 public:
  enum class BrushType { Singular = 0, Plural = 1 };

  Event<ColorizationModeModel&> OnSpaceTypeChanged;

  BrushType CurrentSpaceType() const { return m_spaceType; }
  // Raises the event even when the brush stays the same.
  void SetCurrentSpaceType(BrushType type) {
    m_spaceType = type;
    OnSpaceTypeChanged.Raise(*this);
  }
  void ChangeBrushType() {
    SetCurrentSpaceType(m_spaceType == BrushType::Singular ? BrushType::Plural : BrushType::Singular);
  }

 private:
  BrushType m_spaceType = BrushType::Singular;
};

class CurrentColorModel {
 public:
  Event<CurrentColorModel&, bool> OnStateChanged;
  Color color;  // All zero: no colour yet. Setting it directly raises nothing.

  void UpdateColor(Color newColor) {
    color = newColor;
    OnStateChanged.Raise(*this, true);
  }
};

class SpecBoostersModel {
 public:
  static constexpr int kStartCount = 5;

  Event<SpecBoostersModel&> OnStateChanged, OnLassoModeChanged, OnBombModeChanged, OnCellsFinderModeChanged;

  bool LassoMode() const { return m_lassoMode; }
  bool BombMode() const { return m_bombMode; }
  bool CellFinderMode() const { return m_cellsFinderMode; }
  void SetLassoMode(bool on) { Set(m_lassoMode, on, OnLassoModeChanged); }
  void SetBombMode(bool on) { Set(m_bombMode, on, OnBombModeChanged); }
  void SetCellFinderMode(bool on) { Set(m_cellsFinderMode, on, OnCellsFinderModeChanged); }
  // Toggles, or arms when forced; arming one disarms the other two.
  void ChangeLassoMode(bool forceEnable) {
    SetLassoMode(forceEnable || !m_lassoMode);
    if (m_lassoMode) SetBombMode(false), SetCellFinderMode(false);
  }
  void ChangeBombMode(bool forceEnable) {
    SetBombMode(forceEnable || !m_bombMode);
    if (m_bombMode) SetLassoMode(false), SetCellFinderMode(false);
  }
  void ChangeCellFinderMode(bool forceEnable) {
    SetCellFinderMode(forceEnable || !m_cellsFinderMode);
    if (m_cellsFinderMode) SetBombMode(false), SetLassoMode(false);
  }

  int LassoCount() const { return m_lassos; }
  int BombCount() const { return m_bombs; }
  int CellsFindersCount() const { return m_cellFinders; }
  void SpendLasso() { Spend(m_lassos); }
  void SpendBomb() { Spend(m_bombs); }
  void SpendCellsFinder() { Spend(m_cellFinders); }
  void AddLasso(int number, const std::string& reason) { Add(m_lassos, number); }
  void AddBomb(int number, const std::string& reason) { Add(m_bombs, number); }
  void AddCellsFinder(int number, const std::string& reason) { Add(m_cellFinders, number); }

 private:
  void Set(bool& mode, bool on, Event<SpecBoostersModel&>& changed) {
    mode = on;
    changed.Raise(*this);
  }
  void Spend(int& count) {
    // PENDING: take the booster from the saved booster counts and write them.
    if (count > 0) --count;
    OnStateChanged.Raise(*this);
  }
  void Add(int& count, int number) {
    // PENDING: report the reward, add it to the saved booster counts and write them.
    count += number;
    OnStateChanged.Raise(*this);
  }

  bool m_lassoMode = false, m_bombMode = false, m_cellsFinderMode = false;
  int m_lassos = kStartCount, m_bombs = kStartCount, m_cellFinders = kStartCount;
};

class WorkbookModel {
 public:
  ColorizationModeModel colorizationModeModel;
  CurrentColorModel currentColorModel;
  SpecBoostersModel specBoostersModel;
  // Coloured cells join the player's glitter mask while the palette's glitter switch is on.
  bool glitterPaletteOn = false;

  static WorkbookModel* Instance() { return Holder().get(); }
  static void Init() { Holder() = std::make_unique<WorkbookModel>(); }
  static void Destroy() { Holder().reset(); }

 private:
  static std::unique_ptr<WorkbookModel>& Holder() {
    static std::unique_ptr<WorkbookModel> holder;
    return holder;
  }
};

}  // namespace dotloom
