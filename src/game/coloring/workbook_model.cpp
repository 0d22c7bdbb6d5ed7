/*
 * Holds one set of colouring state per scene and changes the saved booster counts for it. Init
 * puts a new WorkbookModel into the global holder and subscribes its booster model to the cloud
 * sync; Destroy undoes both. The counts live in DataManager's record, while the armed modes live
 * in the model and end with it. Adding or spending changes the record, saves it and then raises
 * OnStateChanged, so that listeners read the new counts.
 */
#include "game/coloring/workbook_model.h"

#include "engine/scene/sole.h"
#include "game/catalogue/data_manager.h"
#include "game/coloring/boosters_data.h"
#include "game/saves/cloud_manager.h"
#include "game/services/analytics_manager.h"

namespace dotloom {
namespace {

// Hands a default record to DataManager when there is none, so that a change made through the
// reference is part of the next save.
BoostersData& Record() {
  std::shared_ptr<BoostersData> record = DataManager::Instance().BoostersData();
  if (!record) {
    record = BoostersData::GetDefault();
    DataManager::Instance().SetBoostersData(record);
  }
  return *record;
}

}  // namespace

void SpecBoostersModel::ChangeLassoMode(bool forceEnable) {
  SetLassoMode(forceEnable || !m_lassoMode);
  // Disarming leaves the other two modes untouched. Arming raises all three mode events, because
  // Set raises even without a change.
  if (!m_lassoMode) return;
  SetBombMode(false);
  SetCellFinderMode(false);
}

void SpecBoostersModel::ChangeBombMode(bool forceEnable) {
  SetBombMode(forceEnable || !m_bombMode);
  if (!m_bombMode) return;
  SetLassoMode(false);
  SetCellFinderMode(false);
}

void SpecBoostersModel::ChangeCellFinderMode(bool forceEnable) {
  SetCellFinderMode(forceEnable || !m_cellsFinderMode);
  if (!m_cellsFinderMode) return;
  SetBombMode(false);
  SetLassoMode(false);
}

int SpecBoostersModel::LassoCount() const { return Record().Wands; }
int SpecBoostersModel::BombCount() const { return Record().Bombs; }
int SpecBoostersModel::CellsFindersCount() const { return Record().CellsFinders; }

void SpecBoostersModel::Add(int wands, int bombs, int cellsFinders, const std::string& reason) {
  AnalyticsManager::Instance().RewardAdd(wands, bombs, cellsFinders, reason);
  Record().AddBoosters(wands, bombs, cellsFinders);
  DataManager::Instance().SaveBoostersData();
  OnStateChanged.Raise(*this);
}

void SpecBoostersModel::Spend(int count, int wands, int bombs, int cellsFinders) {
  // A count of 0 skips both the change and the save, so spending cannot take it to -1.
  if (count > 0) {
    Record().AddBoosters(wands, bombs, cellsFinders);
    DataManager::Instance().SaveBoostersData();
  }
  OnStateChanged.Raise(*this);
}

void SpecBoostersModel::Subscribe() {
  if (CloudManager* cloud = CloudManager::Instance())
    cloud->BoostersDataUpdated.Add(this, &SpecBoostersModel::OnBoostersDataUpdated);
}

void SpecBoostersModel::Unsubscribe() {
  if (CloudManager* cloud = CloudManager::Instance())
    cloud->BoostersDataUpdated.Remove(this, &SpecBoostersModel::OnBoostersDataUpdated);
}

WorkbookModel* WorkbookModel::Instance() { return OneHeld<WorkbookModel>().get(); }

void WorkbookModel::Init() {
  // A holder that is still there is replaced without Destroy; its subscriptions end with it.
  std::unique_ptr<WorkbookModel>& holder = OneHeld<WorkbookModel>();
  holder = std::make_unique<WorkbookModel>();
  holder->specBoostersModel.Subscribe();
}

void WorkbookModel::Destroy() {
  std::unique_ptr<WorkbookModel>& holder = OneHeld<WorkbookModel>();
  if (!holder) return;
  // Comes before the reset, while the subscribed model still exists.
  holder->specBoostersModel.Unsubscribe();
  holder.reset();
}

}  // namespace dotloom
