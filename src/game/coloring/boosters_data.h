// The player's boosters: how many bombs, lassos and cell finders are left.
#pragma once

#include <string>

#include "game/core/storage/serializer.h"

namespace dotloom {

class BoostersData : public Nrbf::Record {
 public:
  static constexpr std::string_view kClassName = "BoostersData";
  static constexpr int kDefaultCount = 5;

  void Describe(Nrbf::Members& members) override {
    members.Field("Bombs", Bombs);
    members.Field("Wands", Wands);
    members.Field("Timestamp", Timestamp);
    members.Field("CellsFinders", CellsFinders);
  }

  static std::shared_ptr<BoostersData> GetDefault() { return std::make_shared<BoostersData>(); }
  // PENDING: read through the old-version binder.
  static bool TryLoad(const std::string& path, std::shared_ptr<BoostersData>& record, std::exception_ptr& error) {
    record = Serializer::LoadFromFile<BoostersData>(path, &error);
    return record != nullptr;
  }
  bool Save(const std::string& path) const { return Serializer::SaveToFile(path, *this); }

  int32_t Bombs = kDefaultCount;
  int32_t Wands = kDefaultCount;  // Lassos.
  int32_t Timestamp = 0;          // Of the last change, in seconds since 1970; 0 for never.
  int32_t CellsFinders = kDefaultCount;
};
DOTLOOM_RECORD(BoostersData)

}  // namespace dotloom
