// Turns a 3D picture into what the server gives out: its scrambled model file, whose record the game caches.
#pragma once

#include "bake/models/model_source.h"
#include "bake/models/model_view.h"
#include "base/bytes.h"
#include "base/json.h"

namespace dotloom::bake {

// Throws with the rule that the model breaks: 150 to 5,000 cubes that show, 2 to 24 colours besides white that are
// easy to tell apart, and a solid shape rather than a slab.
void CheckModel(const VoxelModel& model);

// The object under "data" that the game builds its model record from, counted by the game's own reader.
Json ModelData(const VoxelModel& model, const ModelView& view);

// The file on the server: {"data": ...} as JSON, scrambled with the game's key.
Bytes ModelFile(const Json& data);

// What the game caches of that file, read the way the game reads a download: its record as an MS-NRBF graph.
Bytes ModelRecord(const Bytes& file);

}  // namespace dotloom::bake
