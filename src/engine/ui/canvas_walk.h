// The two walks over a canvas's nodes: back to front to draw them, and front to back to find what a pointer hits.
#pragma once

#include <vector>

#include "engine/scene/node.h"

namespace dotloom {

class Canvas;
class UiBatch;

// False for a node that is scaled to nothing or parked endlessly far away. Neither walk enters one.
bool HasPlace(const Node& node);

// Both leave out the inner canvases that sort themselves.
void DrawCanvas(const Canvas& canvas, UiBatch& batch);
std::vector<Handle<Node>> HitCanvas(const Canvas& canvas, Vec2 screen);

// The nodes under a screen point on every canvas, the frontmost first.
std::vector<Handle<Node>> HitAllCanvases(Vec2 screen);

}  // namespace dotloom
