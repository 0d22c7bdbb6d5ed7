// The saved state of the glitter reward, and the configuration that the device makes of it.
#pragma once

#include <string>

#include "game/core/storage/serializer.h"

namespace dotloom {

// PENDING: the glitter and winner types, the start and finish and the time stamp.
class GlitterData : public Nrbf::Record {
 public:
  static constexpr std::string_view kClassName = "GlitterData";

  void Describe(Nrbf::Members&) override {}

  static std::shared_ptr<GlitterData> GetDefault() { return std::make_shared<GlitterData>(); }
  static bool TryLoad(const std::string& path, std::shared_ptr<GlitterData>& record, std::exception_ptr& error) {
    record = Serializer::LoadFromFile<GlitterData>(path, &error);
    return record != nullptr;
  }
  bool Save(const std::string& path) const { return Serializer::SaveToFile(path, *this); }
};
DOTLOOM_RECORD(GlitterData)

// A glitter configuration of this device's own.
struct GlitterConfig {
  explicit GlitterConfig(const GlitterData&) {
    // PENDING: take the types and the dates from the record.
  }
};

}  // namespace dotloom
