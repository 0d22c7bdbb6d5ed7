// What the graphics device keeps from frame to frame.
#pragma once

#include "engine/render/gpu/gl.h"
#include "engine/render/gpu/gpu_geometry.h"
#include "engine/render/gpu/gpu_programs.h"
#include "engine/render/gpu/gpu_textures.h"
#include "engine/render/graphics_device.h"

namespace dotloom {

class GpuState {
 public:
  FrameStats stats;
  GpuTextures textures{stats};
  GpuPrograms programs{textures};
  GpuGeometry geometry;
};

}  // namespace dotloom
