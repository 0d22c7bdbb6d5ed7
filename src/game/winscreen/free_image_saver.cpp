/*
 * Makes square images of finished works along two paths. The first composes a work's picture,
 * result and filter as pixel layers and encodes them; it also remembers the filter layer, which
 * Get3DImage lays over an image handed in later. The second renders through a camera into a
 * target, either a new one or one kept between shots. Each use of the kept target raises a shot
 * number, and a shot drawn in parts goes on only while its number is still the current one.
 */
#include "game/winscreen/free_image_saver.h"

#include "base/log.h"
#include "engine/assets/image_codec.h"
#include "engine/render/camera.h"
#include "engine/render/texture.h"
#include "engine/scene/fields.h"
#include "engine/scene/sole.h"
#include "game/catalogue/data_manager.h"
#include "game/core/main_manager.h"
#include "game/saves/saved_work_data.h"
#include "game/services/system_tools_wrapper.h"
#include "game/winscreen/filter_manager.h"
#include "game/winscreen/rules/finished_image.h"

namespace dotloom {

DOTLOOM_COMPONENT(FreeImageSaver)

Handle<FreeImageSaver> FreeImageSaver::Instance() {
  const Handle<MainManager> main = MainManager::Instance();
  const Handle<FreeImageSaver> own = main ? main->GetFreeImageSaver() : nullptr;
  return own ? own : Sole<FreeImageSaver>::Get();
}

void FreeImageSaver::OnCreate() { Sole<FreeImageSaver>::Register(this, IfOneLives::Replace); }

void FreeImageSaver::OnDestroy() { Sole<FreeImageSaver>::Forget(this); }

void FreeImageSaver::Describe(Fields& fields) { fields("freeImageCamera", m_freeImageCamera); }

std::shared_ptr<Texture> FreeImageSaver::LoadResult(ByteView preview) {
  auto result = Texture::Decode(preview);
  // Point sampling keeps each cell a sharp square when the small result is enlarged; smoothing
  // would blend neighbouring colours.
  if (result) result->SetFilter(TextureFilter::Point);
  return result;
}

// The result, filter and crop are taken from the work before the picture is fetched, so changes
// made to the work meanwhile do not reach this export. Without a work the handler is not called.
void FreeImageSaver::GetFilteredImage(std::shared_ptr<ISavedWorkData> work, BytesHandler handler, bool antialiasing) {
  if (!work) return;
  auto result = LoadResult(work->Preview);
  const Handle<FilterManager> filters = FilterManager::Instance();
  auto filter = filters ? filters->GetFilter(work->FilterId) : nullptr;
  const Rect crop = work->UvRect1();
  // Without the picture the export still runs: uncoloured cells then stay white.
  DataManager::Instance().GetImageAsset(
      work->ImageInfo(), Bind(this, [this, result, filter, crop, handler, antialiasing](
                                        bool, std::optional<std::string>, std::shared_ptr<Texture> picture) {
        GetFilteredImage(picture, result, filter, crop, kShareSize, handler, antialiasing);
      }));
}

void FreeImageSaver::GetFilteredImage(std::shared_ptr<Texture> grayTex, std::shared_ptr<Texture> resTex,
                                      std::shared_ptr<Texture> filter, Rect crop, int size, const BytesHandler& handler,
                                      bool antialiasing) {
  // Kept for Get3DImage, and set before the textures are moved into the layers below. The filter
  // repeats once a cell, so the result's size is the count; without a result it is 0 x 0.
  m_filterLayer = filter;
  m_filterCells = resTex ? Vec2(resTex->Size()) : Vec2{0, 0};
  const FinishedImageLayers layers{
      .Picture = std::move(grayTex), .Result = std::move(resTex), .Filter = std::move(filter), .Crop = crop};
  Bytes encoded = EncodeJpeg(ComposeFinishedImage(layers, size), kJpegQuality);
  if (handler) handler(std::move(encoded));
}

std::shared_ptr<RenderTexture> FreeImageSaver::Draw(int size, Handle<Camera> camera, int samples,
                                                    std::shared_ptr<RenderTexture> target) {
  if (!camera) camera = m_freeImageCamera;
  // Only a target made here may be handed on, and shown; the kept one never is.
  const bool shown = !target;
  if (!target) target = RenderTexture::Create(size, size, samples);
  if (camera) {
    // The camera may have a target of its own, so that is put back after the shot.
    const auto previous = camera->Target();
    camera->SetTarget(target);
    if (!camera->Render(shown)) Log::Warning("An export was rendered without a graphics device");
    camera->SetTarget(previous);
  }
  return target;
}

Bytes FreeImageSaver::MakePngFromOurVirtualThingy(int, int, int size, Handle<Camera> camera, bool antialiasing) {
  // JPEG, whatever name the caller gives the file.
  return EncodeShot(ShotPixels(size, std::move(camera), antialiasing));
}

int FreeImageSaver::ShotSamples(bool antialiasing) {
  // With smoothing asked for, API level 27 gives 8 samples a pixel and level 28 gives 1.
  const bool multisampled =
      antialiasing && SystemToolsWrapper::GetAndroidApiLevel() < kFirstApiLevelWithoutMultisampling;
  return multisampled ? kAntialiasSamples : 1;
}

std::shared_ptr<RenderTexture> FreeImageSaver::KeptTarget(int size, const Handle<Camera>& camera, int samples) {
  // A target drawn before holds the last shot: it is used again only where the camera paints every pixel afresh, so
  // that the pixels are those of a new one.
  const bool paintsAll = camera && camera->Clear() == CameraClear::Color && camera->Viewport() == Rect{0, 0, 1, 1};
  if (!paintsAll) return nullptr;
  if (!m_shotTarget || m_shotTarget->Size() != Vec2i{size, size} || m_shotTarget->Samples() != samples) {
    m_shotTarget = nullptr;  // The old one goes before the new one is made.
    m_shotTarget = RenderTexture::Create(size, size, samples);
  }
  // Counts the new shot even when the target itself is used again, because its pixels are about to
  // be replaced; a shot in parts with an older number ends here.
  ++m_shots;
  return m_shotTarget;
}

Bitmap FreeImageSaver::ShotPixels(int size, Handle<Camera> camera, bool antialiasing) {
  const int samples = ShotSamples(antialiasing);
  // The default camera is filled in here, not left to Draw, because KeptTarget judges the camera's
  // clearing and viewport and refuses a null one.
  if (!camera) camera = m_freeImageCamera;
  std::shared_ptr<RenderTexture> kept = KeptTarget(size, camera, samples);
  if (!kept) return Draw(size, std::move(camera), samples)->ToBitmap();
  return Draw(size, std::move(camera), samples, std::move(kept))->ToBitmap();
}

uint64_t FreeImageSaver::FirstShotPart(int size, Handle<Camera> camera, bool antialiasing) {
  const int samples = ShotSamples(antialiasing);
  if (!camera) camera = m_freeImageCamera;
  std::shared_ptr<RenderTexture> kept = KeptTarget(size, camera, samples);
  // 0 can stand for "not possible" because KeptTarget raises the count before a number is given
  // out, so a real shot starts at 1.
  if (!kept) return 0;
  Draw(size, std::move(camera), samples, std::move(kept));
  return m_shots;
}

bool FreeImageSaver::NextShotPart(uint64_t shot, Handle<Camera> camera) {
  if (!camera) camera = m_freeImageCamera;
  // If FirstShotPart answered 4 and another shot then used the kept target, m_shots is 5 and part
  // 4 is refused instead of being drawn over the newer shot.
  if (shot == 0 || shot != m_shots || !m_shotTarget || !camera) return false;
  const CameraClear clear = camera->Clear();
  // Clearing would wipe the parts drawn so far. The camera's own setting is put back afterwards,
  // which KeptTarget also needs: it accepts only a camera that clears to a colour.
  camera->SetClear(CameraClear::Nothing);
  Draw(m_shotTarget->Width(), camera, m_shotTarget->Samples(), m_shotTarget);
  camera->SetClear(clear);
  return true;
}

// Reading the pixels does not end the shot, so more parts may follow or the pixels be read again.
std::optional<Bitmap> FreeImageSaver::ShotPartsPixels(uint64_t shot) const {
  if (shot == 0 || shot != m_shots || !m_shotTarget) return std::nullopt;
  return m_shotTarget->ToBitmap();
}

Bytes FreeImageSaver::EncodeShot(const Bitmap& pixels) { return EncodeJpeg(pixels, kJpegQuality); }

std::shared_ptr<Texture> FreeImageSaver::MakeTexFromOurVirtualThingy(int, int, int size, Handle<Camera> camera) {
  auto texture = Texture::Create(size, size);
  // Drawn into a target of its own with one sample a pixel, so it neither disturbs the kept target
  // nor ends a shot in parts.
  texture->SetPixels(Draw(size, std::move(camera), 1)->GetPixels());
  return texture;
}

// The image is both the picture and the result; the filter layer is not laid out again.
void FreeImageSaver::Get3DImage(ByteView encoded, int size, const BytesHandler& handler, bool) {
  const std::shared_ptr<Texture> image = LoadResult(encoded);
  // The repeats are passed on from the last filtered export, since this image's pixels need not
  // match the work's cells. Before any such export there is no filter layer.
  const FinishedImageLayers layers{
      .Picture = image, .Result = image, .Filter = m_filterLayer, .FilterCells = m_filterCells, .Crop = {0, 0, 1, 1}};
  Bytes bytes = EncodeJpeg(ComposeFinishedImage(layers, size), kJpegQuality);
  if (handler) handler(std::move(bytes));
}

}  // namespace dotloom
