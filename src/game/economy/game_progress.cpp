/*
 * Maps the progress record to its stored member names and keeps a date for each of the twelve
 * field types. Reads fill gaps in the table first, so a type that was never stamped gives 0.
 */
#include "game/economy/game_progress.h"

#include "game/catalogue/data_manager.h"
#include "game/core/app_data/app_data.h"

namespace dotloom {

void GameProgress::Describe(Nrbf::Members& members) {
  members.Field("ModifiedDate", ModifiedDate);
  members.Field("MetaProgress", MetaProgress);
  members.Field("IsMetaEnd", m_isMetaEnd);
  members.Field("EarnedCoins", EarnedCoins);
  members.Field("SpentCoins", SpentCoins);
  members.Field("MetaFinishDate", MetaFinishDate);
  members.Field("IsShowedMetaTutor", IsShowedMetaTutor);
  members.Field("IsShowedMetaTutorFinger", IsShowedMetaTutorFinger);
  members.Field("m_dateFields", m_dateFields);
}

void GameProgress::InitDateFields() {
  // try_emplace leaves existing keys alone, so dates already loaded survive repeated calls.
  for (int type = 0; type < kFieldTypeCount; ++type) m_dateFields.try_emplace(static_cast<FieldType>(type), 0);
}

int32_t GameProgress::GetDateField(FieldType type) {
  InitDateFields();
  const auto found = m_dateFields.find(type);
  return found == m_dateFields.end() ? 0 : found->second;
}

void GameProgress::UpdateDate(FieldType type, int32_t date, bool save) {
  // Only a type already in the table is stamped; the constructor put all twelve there. Saving does
  // not depend on a match.
  if (const auto found = m_dateFields.find(type); found != m_dateFields.end()) found->second = date;
  if (save) DataManager::Instance().SaveGameProgress();
}

void GameProgress::UpdateDate(FieldType type, bool save) {
  UpdateDate(type, static_cast<int32_t>(AppData::GetEpochTimeNow()), save);
}

}  // namespace dotloom
