// The player's boosters: how many bombs, lassos and cell finders are left. The one record of the counts, kept in
// "boosters.sav" and merged with the cloud's copy by its time stamp.
#pragma once

#include <optional>
#include <string>

#include "game/core/storage/serializer.h"

namespace dotloom {

class BoostersData : public Nrbf::Record {
 public:
  static constexpr std::string_view kClassName = "BoostersData";
  static constexpr int kDefaultCount = 5;

  BoostersData() = default;
  explicit BoostersData(std::optional<int32_t> bombs, std::optional<int32_t> wands = std::nullopt,
                        std::optional<int32_t> cellsFinders = std::nullopt)
      : Bombs(bombs.value_or(kDefaultCount)),
        Wands(wands.value_or(kDefaultCount)),
        CellsFinders(cellsFinders.value_or(kDefaultCount)) {}

  void Describe(Nrbf::Members& members) override {
    members.Field("Bombs", Bombs);
    members.Field("Wands", Wands);
    members.Field("Timestamp", Timestamp);
    members.Field("CellsFinders", CellsFinders);
  }

  static std::shared_ptr<BoostersData> GetDefault() { return std::make_shared<BoostersData>(); }
  // False, with no record, when the file did not read back; `error` then says why.
  static bool TryLoad(const std::string& path, std::shared_ptr<BoostersData>& record, std::exception_ptr& error) {
    error = nullptr;
    record = Serializer::LoadFromFile<BoostersData>(path, &error, /*oldVersionBinder=*/true);
    if (error) record = nullptr;
    return record != nullptr;
  }
  bool Save(const std::string& path) const { return Serializer::SaveToFile(path, *this); }

  void SetDefaultBoostersCount() { Bombs = Wands = CellsFinders = kDefaultCount; }
  // Lassos come first. Renews the time stamp even when every delta is 0.
  void AddBoosters(int32_t wands, int32_t bombs, int32_t cellsFinders) {
    Wands += wands;
    Bombs += bombs;
    CellsFinders += cellsFinders;
    UpdateTimestamp();
  }
  void UpdateTimestamp();

  int32_t Bombs = kDefaultCount;
  int32_t Wands = kDefaultCount;  // Lassos.
  int32_t Timestamp = 0;          // Of the last change, in seconds since 1970; 0 for never on this device.
  int32_t CellsFinders = kDefaultCount;
};
DOTLOOM_RECORD(BoostersData)

}  // namespace dotloom
