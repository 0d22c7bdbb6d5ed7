// A 3D picture's model record: its .vox file, how many cubes of each colour there are to colour, and where the cameras
// that take its preview and replay stand. Cached whole as the picture's ".asd" file.
#pragma once

#include <optional>

#include "base/json.h"
#include "base/nrbf/codecs.h"
#include "base/ordered_map.h"
#include "game/core/storage/serializable_values.h"

namespace dotloom {

class CustomVox : public Nrbf::Record {
 public:
  static constexpr std::string_view kClassName = "CustomVox";
  using ColorCounts = OrderedMap<int32_t, int32_t>;  // Colour number, from 1, to the cubes of it left to colour.

  CustomVox() = default;
  // From the object under "data" of a model file. Throws JsonError for a missing member or one of the wrong kind;
  // a member that is null leaves its field empty, and so does null for the whole object.
  explicit CustomVox(const Json& data);

  // Empty while the record has none.
  ByteView Vox() const { return vox ? ByteView(*vox) : ByteView(); }
  // The 3D controller counts these down and up in place while a model is coloured.
  ColorCounts& ColorsCount();
  int64_t CubesCount() const { return MaxVisibleCount; }

  void Describe(Nrbf::Members& members) override;

  std::optional<Bytes> vox;
  std::optional<ColorCounts> colorCount;
  int64_t MaxVisibleCount = 0;
  std::string JSONCustomVoxPositionKey{"VoxPosition"};
  std::string JSONCustomVoxRotationKey{"VoxRotation"};
  std::string JSONCustomVoxCountVisibleKey{"VoxCountVisible"};
  std::string JSONCustomVoxColorCountKey{"VoxColorCount"};
  std::string JSONCustomVoxOrigrnalKey{"VoxOrigrnal"};
  std::string JSONCustomVoxCamSizeKey{"VoxCamSize"};
  std::optional<SerializableVector3> Position;     // Of the preview and replay cameras.
  std::optional<SerializableQuaternion> Rotation;  // Of those cameras, and of the main camera at the start.
  float CamSize = 0;                               // Their orthographic size.
};
DOTLOOM_RECORD(CustomVox)

}  // namespace dotloom
