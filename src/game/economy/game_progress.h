// The saved progress of the meta game and of coins: how many pictures each world has placed, whether the world is
// complete, when the season ends, which meta hints were shown, and when each tracked field last changed. The class and
// member names are the file's format.
#pragma once

#include <map>
#include <string>

#include "base/enum_names.h"
#include "base/nrbf/codecs.h"

namespace dotloom {

// The fields of GameProgress whose last change is stamped. The numbers are stored, and so is the name: the file
// knows it as a class of its own, not as one inside GameProgress.
enum class FieldType : int32_t {
  MetaCoins = 0,
  MetaProgress = 1,
  IsMetaEnd = 2,
  GoalGroupId = 3,
  GoalGroupCount = 4,
  LastGoalIsComplete = 5,
  LastDataGoalComplete = 6,
  FreezeGoalGroupId = 7,
  IsGoalTruncated = 8,
  TgSegment = 9,
  TgSegmentLastDate = 10,
  TgSegmentStartDate = 11,
};

class GameProgress : public Nrbf::Record {
 public:
  static constexpr std::string_view kClassName = "GameProgress";

  using FieldType = dotloom::FieldType;
  static constexpr int kFieldTypeCount = 12;

  GameProgress() { ReinitNullable(); }

  void Describe(Nrbf::Members& members) override;
  // Recreates what an older or damaged record lacks; called after every read.
  void ReinitNullable() { InitDateFields(); }
  // Adds every field type that the table lacks, with 0; the others keep their values.
  void InitDateFields();
  const std::map<FieldType, int32_t>& GetDateFields() {
    InitDateFields();
    return m_dateFields;
  }
  int32_t GetDateField(FieldType type);
  // Stamps a field, and has the data manager save the record when asked.
  void UpdateDate(FieldType type, int32_t date, bool save);
  void UpdateDate(FieldType type, bool save);

  bool IsMetaEnd() const { return m_isMetaEnd; }
  void SetMetaEnd(bool end) { m_isMetaEnd = end; }
  int32_t MetaCoins() const { return EarnedCoins - SpentCoins; }

  // The meta game's finger hint was dismissed.
  bool ShowedMetaTutorFinger() const { return IsShowedMetaTutorFinger; }
  void SetShowedMetaTutorFinger(bool shown) { IsShowedMetaTutorFinger = shown; }

  int32_t ModifiedDate = 0;                     // Seconds since 1970, UTC.
  std::map<std::string, int32_t> MetaProgress;  // Pictures placed, by world name.
  int32_t EarnedCoins = 0;
  int32_t SpentCoins = 0;
  // Seconds from 1970 to the season's end on the device's local wall clock; 0 when no season was activated.
  int32_t MetaFinishDate = 0;
  bool IsShowedMetaTutor = false;
  bool IsShowedMetaTutorFinger = false;

 private:
  bool m_isMetaEnd = false;
  std::map<FieldType, int32_t> m_dateFields;
};
DOTLOOM_RECORD(GameProgress)

}  // namespace dotloom
