// A 3D picture's model arrives as a scrambled text holding a .vox file, and is cached as a record. Any bytes in any
// of those places must be refused or read into a model that is sound and reads back the same.
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "base/log.h"
#include "base/nrbf/nrbf.h"
#include "base/utf8.h"
#include "game/voxel/crypto_script.h"
#include "game/voxel/custom_vox.h"
#include "game/voxel/import/mv_importer.h"
#include "game/voxel/import/vox_writer.h"

namespace dotloom {
namespace {

// Aborts instead of throwing, so that no catch block below can swallow a broken promise.
void Require(bool holds) {
  if (!holds) std::abort();
}

// Takes the input as edits (a two-byte place, then a byte) to a sound sample, which reaches deep with no corpus.
Bytes Edited(const Bytes& sample, ByteView edits) {
  Bytes message = sample;
  // A place wraps around the sample's length: the bytes 1, 2 and 9 name place 258, so a sample of
  // 100 bytes gets a 9 at 58. One or two bytes left over are ignored. The sample must not be
  // empty, or the remainder would divide by zero.
  for (; edits.size() >= 3; edits = edits.subspan(3)) message[(edits[0] << 8 | edits[1]) % message.size()] = edits[2];
  return message;
}

const Bytes& SampleVox() {
  static const Bytes sample = [] {
    MVVoxelChunk grid(3, 4, 2);
    // The values 0, 1 and 2 take turns over the 24 cells, eight of each, which agrees with the
    // colour counts in SampleData.
    for (size_t i = 0; i < grid.voxels.size(); ++i) grid.voxels[i] = static_cast<uint8_t>(i % 3);
    VoxPalette palette;
    palette.fill(Color::White());
    palette[1] = Color(Color32{10, 200, 30, 255});
    return WriteVox(grid, palette);
  }();
  return sample;
}

Json SampleData() {
  return {{"VoxPosition", {{"x", -50}, {"y", 60}, {"z", -70}}},
          {"VoxRotation", {{"x", 0.2}, {"y", 0.3}, {"z", 0.0}, {"w", 0.9}}},
          {"VoxCountVisible", 24},
          {"VoxColorCount", {{"1", "8"}, {"2", "8"}}},
          {"VoxOrigrnal", SampleVox()},
          {"VoxCamSize", 2.5}};
}

void CheckVox(ByteView file) {
  const auto chunk = MVImporter::LoadVOXFromData(file);
  if (!chunk) return;
  const auto& grid = chunk->voxelChunk;
  for (const int side : {grid.sizeX(), grid.sizeY(), grid.sizeZ()}) Require(side >= 1 && side <= MVMainChunk::kMaxSide);
  const VoxDLL::ColorSettings settings(chunk->palatte);
  const auto cubes = MVImporter::CreateIndividualVoxelCubes(*chunk, settings);
  for (const VoxCubeData& cube : cubes) {
    // An index equal to the number of colours still passes, whereas a neighbour must be a real
    // position in cubes.
    Require(cube.ColorIndex >= 0 && static_cast<size_t>(cube.ColorIndex) <= settings.colors.size());
    for (const VoxCubeNeighbor& neighbor : cube.Neighbors) {
      Require(neighbor.Item >= 0 && static_cast<size_t>(neighbor.Item) < cubes.size());
    }
  }
  // The models are compared, not the files, since different bytes may describe the same one. A
  // rewritten file that is refused fails too.
  const auto again = MVImporter::LoadVOXFromData(WriteVox(grid, chunk->palatte));
  Require(again && again->voxelChunk.voxels == grid.voxels && again->palatte == chunk->palatte);
}

void CheckCache(ByteView file) {
  std::shared_ptr<CustomVox> record;
  try {
    record = Nrbf::Read<std::shared_ptr<CustomVox>>(file);
  } catch (const Nrbf::Error&) {
    return;
  }
  if (!record) return;
  const Bytes stored = Nrbf::Write(record);
  // The first write settles the form, so the second is held against it and not against the input.
  // This read stands outside the try: a refusal of what was just written ends the run.
  Require(Nrbf::Write(Nrbf::Read<std::shared_ptr<CustomVox>>(stored)) == stored);
  CheckVox(record->Vox());
}

// Stores the text's data member as a record and hands that on, so one text passes through the
// JSON, record and .vox readers in turn.
void CheckModelText(std::string_view text) {
  const auto json = TryParseJson(text);
  const Json* data = json ? FindMember(*json, "data") : nullptr;
  if (!data) return;
  try {
    CheckCache(Nrbf::Write(CustomVox(*data)));
  } catch (const JsonError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (Log::SetConsoleLevel(LogLevel::Exception), true);
  static const std::string sampleText = ToJsonText(Json{{"data", SampleData()}});
  static const Bytes sampleCache = Nrbf::Write(CustomVox(SampleData()));
  (void)quiet;
  const ByteView input(data, size);
  CheckVox(input);
  CheckVox(Edited(SampleVox(), input));
  CheckCache(input);
  CheckCache(Edited(sampleCache, input));
  CheckModelText(AsText(Edited(ToBytes(sampleText), input)));
  const std::string unscrambled = CryptoScript::Crypt(input);
  // Holds for any input, even one whose text the JSON parser then refuses.
  Require(Utf8::IsValid(unscrambled));
  CheckModelText(unscrambled);
  return 0;
}

}  // namespace dotloom
