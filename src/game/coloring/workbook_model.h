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
  // Raises the event even when the brush stays the same: listeners read the state again.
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
  Color color{0, 0, 0, 0};  // All zero: no colour yet. Setting it directly raises nothing.

  void UpdateColor(Color newColor) {
    color = newColor;
    OnStateChanged.Raise(*this, true);
  }
};

// The booster modes, and the counts, which it reads live from the saved booster record.
class SpecBoostersModel : public Object {
 public:
  static constexpr int kStartCount = 5;  // Of each kind, on a fresh install.

  Event<SpecBoostersModel&> OnStateChanged, OnLassoModeChanged, OnBombModeChanged, OnCellsFinderModeChanged;

  bool LassoMode() const { return m_lassoMode; }
  bool BombMode() const { return m_bombMode; }
  bool CellFinderMode() const { return m_cellsFinderMode; }
  // These do not disarm the other modes.
  void SetLassoMode(bool on) { Set(m_lassoMode, on, OnLassoModeChanged); }
  void SetBombMode(bool on) { Set(m_bombMode, on, OnBombModeChanged); }
  void SetCellFinderMode(bool on) { Set(m_cellsFinderMode, on, OnCellsFinderModeChanged); }
  // Toggles, or arms when forced; arming one disarms the other two.
  void ChangeLassoMode(bool forceEnable);
  void ChangeBombMode(bool forceEnable);
  void ChangeCellFinderMode(bool forceEnable);

  int LassoCount() const;
  int BombCount() const;
  int CellsFindersCount() const;
  // `reason` is the analytics word for where they came from, such as "ad".
  void AddLasso(int number, const std::string& reason) { Add(number, 0, 0, reason); }
  void AddBomb(int number, const std::string& reason) { Add(0, number, 0, reason); }
  void AddCellsFinder(int number, const std::string& reason) { Add(0, 0, number, reason); }
  // Bombs or lassos bought from an offer in the colouring screen: added, and their mode armed at once.
  void AddOffered(bool bomb, int number, const std::string& reason) {
    if (bomb) {
      AddBomb(number, reason);
      ChangeBombMode(true);
    } else {
      AddLasso(number, reason);
      ChangeLassoMode(true);
    }
  }
  // Callers check that one is left; with none this only raises OnStateChanged.
  void SpendLasso() { Spend(LassoCount(), -1, 0, 0); }
  void SpendBomb() { Spend(BombCount(), 0, -1, 0); }
  void SpendCellsFinder() { Spend(CellsFindersCount(), 0, 0, -1); }

  // Hears the cloud sync's merge of the booster counts.
  void Subscribe();
  void Unsubscribe();
  void OnBoostersDataUpdated() { OnStateChanged.Raise(*this); }

 private:
  void Set(bool& mode, bool on, Event<SpecBoostersModel&>& changed) {
    mode = on;
    changed.Raise(*this);
  }
  void Add(int wands, int bombs, int cellsFinders, const std::string& reason);
  void Spend(int count, int wands, int bombs, int cellsFinders);

  bool m_lassoMode = false, m_bombMode = false, m_cellsFinderMode = false;
};

class WorkbookModel {
 public:
  ColorizationModeModel colorizationModeModel;
  CurrentColorModel currentColorModel;
  SpecBoostersModel specBoostersModel;
  // Coloured cells join the player's glitter mask while the palette's glitter switch is on.
  bool glitterPaletteOn = false;

  // Null between colouring scenes.
  static WorkbookModel* Instance();
  static void Init();
  static void Destroy();
};

}  // namespace dotloom
