/*
 * Finds a clip's encoded bytes, in the bundle first and in the embedded files second, and turns a
 * field's text into a clip by the same route.
 */
#include "engine/audio/audio_clip.h"

#include "engine/assets/embedded_files.h"

namespace dotloom {

std::shared_ptr<const AudioClip> AudioClip::Load(const std::string& path,
                                                 const std::shared_ptr<const AssetSource>& bundle) {
  std::optional<Bytes> file = bundle ? bundle->Read(path) : std::nullopt;
  if (!file) file = EmbeddedFiles::Source()->Read(path);
  return file ? std::make_shared<const AudioClip>(AudioClip{path, std::move(*file)}) : nullptr;
}

std::shared_ptr<const AudioClip> FieldTraits<std::shared_ptr<const AudioClip>>::Parse(const FieldValue& value) {
  // Empty text is a valid none, while a path that names nothing is a failure.
  if (value.Text().empty()) return nullptr;
  if (auto clip = AudioClip::Load(value.Text(), value.Source())) return clip;
  value.Fail("there is no sound '" + value.Text() + "'");
}

}  // namespace dotloom
