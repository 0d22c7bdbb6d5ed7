// A screen on which one canvas unit is one pixel, and a way to see what would be drawn there without a device.
#pragma once

#include "engine/render/screen.h"
#include "engine/render/ui_batch.h"
#include "engine/ui/canvas.h"
#include "support/world_fixture.h"

namespace dotloom {

class CanvasFixture : public WorldTest {
 protected:
  struct Sample {
    Color32 color;
    Vec2 uv;
  };

  CanvasFixture() { Screen::Set({.size = Vec2i(Canvas::kPhoneSize)}); }
  ~CanvasFixture() override { Screen::Set({}); }

  // Puts the nodes under an overlay, in a 200-unit square at the screen's bottom left corner.
  Handle<Node> Show(const std::string& nodes) {
    if (m_canvas) m_canvas->GetNode()->DestroyNow();
    const std::string square = R"(<Node name="square" anchor="bottom-left" size="200">)" + nodes + "</Node>";
    m_canvas = Build("<Node><Canvas/>" + square + "</Node>")->GetComponent<Canvas>();
    return m_canvas->GetNode()->Child(0);
  }

  UiBatch Draw() const {
    UiBatch batch(Screen::Size());
    m_canvas->FillBatch(batch);
    return batch;
  }

  // What the topmost triangle over a point has there. Rounding is left to the shader, and does not count.
  std::optional<Sample> SampleAt(Vec2 point) const {
    std::optional<Sample> top;
    const UiBatch batch = Draw();
    for (const UiBatch::Call& call : batch.Calls()) {
      if (!call.state.clip.scissor.Contains(point)) continue;
      for (size_t first = 0; first < call.triangles.size(); first += 3) {
        if (const auto sample = SampleTriangle(&call.triangles[first], point)) top = sample;
      }
    }
    return top;
  }
  Color32 ColorAt(Vec2 point) const { return SampleAt(point).value_or(Sample{}).color; }

  Handle<Canvas> m_canvas;

 private:
  static std::optional<Sample> SampleTriangle(const UiBatch::Vertex* corners, Vec2 point) {
    const auto column = [&](int index) { return Vec3(Vec2(corners[index].position), 1); };
    const Vec3 weights = glm::inverse(glm::mat3(column(0), column(1), column(2))) * Vec3(point, 1);
    if (!glm::all(glm::greaterThanEqual(weights, Vec3(-1e-4f)))) return std::nullopt;
    Color color;
    Vec2 uv;
    for (int index = 0; index < 3; ++index) {
      color = color + Color(corners[index].color) * weights[index];
      uv += corners[index].uv * weights[index];
    }
    return Sample{color.ToBytes(), uv};
  }
};

}  // namespace dotloom
