/*
 * Turns the bytes into a shared model in one synchronous pass, calling the two handlers set by
 * Init on the way.
 */
#include "game/voxel/import/loader_3d.h"

#include "base/log.h"

namespace dotloom {

int VoxModelData::CubeAt(int x, int y, int z) const {
  // The bounds are tested first, since the index of an outside cell could land on another cell or
  // past the end.
  return chunk.voxelChunk.Contains(x, y, z) ? cubeAt[chunk.voxelChunk.IndexOf(x, y, z)] : -1;
}

void Loader3D::Init(PaletteHandler paletteLoaded, CubesHandler cubesLoaded) {
  ColorsPalleteLoadComplete = std::move(paletteLoaded);
  CubesDataLoadComplete = std::move(cubesLoaded);
  isInit = true;
}

std::shared_ptr<const VoxModelData> Loader3D::Load(ByteView bytes) {
  if (!isInit) {
    Log::Error("[Loader3D] Module isn't initilized. Try call method Init() before");
    return nullptr;
  }
  if (bytes.empty()) {
    Log::Error("[Loader3D] Invalid file data");
    return nullptr;
  }
  auto chunk = MVImporter::LoadVOXFromData(bytes);
  if (!chunk) return nullptr;
  if (ColorsPalleteLoadComplete) ColorsPalleteLoadComplete(chunk->palatte);
  auto model = std::make_shared<VoxModelData>();
  model->colorSettings = VoxDLL::ColorSettings(chunk->palatte);
  // Reads the chunk, so it must come before the move below empties it.
  model->cubes = MVImporter::CreateIndividualVoxelCubes(*chunk, model->colorSettings, sizePerVox, &model->cubeAt);
  model->chunk = std::move(*chunk);
  // Stored before the handler runs, so v() already gives the new model inside it.
  m_model = model;
  if (CubesDataLoadComplete) CubesDataLoadComplete(m_model);
  return m_model;
}

}  // namespace dotloom
