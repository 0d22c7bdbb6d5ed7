// A short sound, as a WAV or Ogg Vorbis file. As a field it is written as its path; the empty text is none.
#pragma once

#include <memory>
#include <string>

#include "base/bytes.h"
#include "engine/scene/fields.h"

namespace dotloom {

struct AudioClip {
  std::string name;
  Bytes file;

  // From a bundle, or else from the embedded files. Null when there is no such file.
  static std::shared_ptr<const AudioClip> Load(const std::string& path,
                                               const std::shared_ptr<const AssetSource>& bundle = nullptr);
};
DOTLOOM_FIELD_TYPE(std::shared_ptr<const AudioClip>)

}  // namespace dotloom
