// Renders finished works into square images: the shared picture of a work, the 3D preview shot, and the frames of
// the time-lapse replays.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "base/bytes.h"
#include "base/event.h"
#include "base/math.h"
#include "engine/assets/image_codec.h"
#include "engine/scene/component.h"

namespace dotloom {

class Camera;
class ISavedWorkData;
class RenderTexture;
class Texture;

// Fields: freeImageCamera (renders the 3D exports when a caller gives no camera of its own).
class FreeImageSaver : public Component {
 public:
  static constexpr int kShareSize = 800;
  static constexpr int kJpegQuality = 100;
  static constexpr int kAntialiasSamples = 8;
  // From this Android API level on, shots are never multisampled.
  static constexpr int kFirstApiLevelWithoutMultisampling = 28;

  using BytesHandler = Action<Bytes>;

  // The main object's, or else the last one created; null when there is none.
  static Handle<FreeImageSaver> Instance();

  // Fetches the picture, then hands over an 800 x 800 JPEG of the work with its filter and crop. Nothing is handed
  // over once the saver is gone.
  void GetFilteredImage(std::shared_ptr<ISavedWorkData> work, BytesHandler handler, bool antialiasing);
  // The same from textures, at once. The picture and the filter may be none.
  void GetFilteredImage(std::shared_ptr<Texture> grayTex, std::shared_ptr<Texture> resTex,
                        std::shared_ptr<Texture> filter, Rect crop, int size, const BytesHandler& handler,
                        bool antialiasing);
  // A size x size JPEG of what the camera sees; width and height only describe the source, which is square. Smoothing,
  // when asked, applies only below Android API level 28.
  Bytes MakePngFromOurVirtualThingy(int width, int height, int size, Handle<Camera> camera, bool antialiasing);
  // The same in two halves: the pixels, read back here, and their JPEG, which may be made on any thread. The target
  // these shots are drawn into is kept from one shot to the next, until ForgetShotTarget.
  Bitmap ShotPixels(int size, Handle<Camera> camera, bool antialiasing);
  // The same shot drawn in parts, a call each, into the kept target, for a draw too long for one frame: the first
  // clears it as the camera does, each later one draws over it, depth and all, the camera clearing nothing. Once the
  // caller has had the camera draw each share of what it sees, in order, ShotPartsPixels gives what ShotPixels would
  // have. FirstShotPart answers the shot's number, or 0 where the camera does not paint every pixel (ShotPixels then
  // draws into a new target). A shot drawn in the kept target meanwhile, or its end, ends the shot in parts: its later
  // calls then draw nothing and answer false or none.
  uint64_t FirstShotPart(int size, Handle<Camera> camera, bool antialiasing);
  bool NextShotPart(uint64_t shot, Handle<Camera> camera);
  std::optional<Bitmap> ShotPartsPixels(uint64_t shot) const;
  // Frees the kept target (about 11 MB for the model's 400 x 400 shot with 8 samples a pixel).
  void ForgetShotTarget() {
    m_shotTarget = nullptr;
    ++m_shots;
  }
  static Bytes EncodeShot(const Bitmap& pixels);
  // A new size x size texture of what the camera sees; it belongs to the caller.
  std::shared_ptr<Texture> MakeTexFromOurVirtualThingy(int width, int height, int size, Handle<Camera> camera);
  // A size x size JPEG of an encoded image, under the filter layer as the last export laid it out.
  void Get3DImage(ByteView encoded, int size, const BytesHandler& handler, bool antialiasing);

  // The one-cell-a-pixel result of a work's preview; none when the preview does not decode.
  static std::shared_ptr<Texture> LoadResult(ByteView preview);

  void Describe(Fields& fields) override;

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  // Draws what the camera sees into the target, or into a new one of that size if there is none.
  std::shared_ptr<RenderTexture> Draw(int size, Handle<Camera> camera, int samples,
                                      std::shared_ptr<RenderTexture> target = nullptr);
  // The kept target made ready for a new shot of the camera, or null where a new one must be drawn.
  std::shared_ptr<RenderTexture> KeptTarget(int size, const Handle<Camera>& camera, int samples);
  static int ShotSamples(bool antialiasing);

  Handle<Camera> m_freeImageCamera;
  // The filter layer of the export as the last filtered image left it: its texture, none while it is off, and its
  // repeats.
  std::shared_ptr<Texture> m_filterLayer;
  Vec2 m_filterCells{0, 0};
  std::shared_ptr<RenderTexture> m_shotTarget;
  uint64_t m_shots = 0;  // Drawn in the kept target, or ended: the number of the shot it holds.
};

}  // namespace dotloom
