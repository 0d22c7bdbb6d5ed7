// What a canvas fills to be drawn. Things appear in the order they are added, but those that do not overlap are
// regrouped by texture and material, so that a page takes few draw calls. It needs no graphics device.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/render/material.h"

namespace dotloom {

struct UiVertex {
  Vec2 position;
  Vec2 uv;
  Color32 color{255, 255, 255, 255};
};

// A rounded box with smooth edges. Radii are limited to half the shorter side, so a large one gives a pill or a disc.
struct UiShape {
  Rect rect;
  Vec4 radii;        // Top left, top right, bottom right, bottom left. Vec4(r) rounds all four.
  float stroke = 0;  // Above zero, only a band this wide inside the edge: a border or a ring.
  float blur = 0;    // Above zero, the edge fades from this far inside to this far outside: a shadow.
};

// The colours at the corners of a quad.
struct UiColors {
  Color bottomLeft, topLeft, topRight, bottomRight;

  UiColors(Color all) : UiColors(all, all, all, all) {}
  UiColors(Color bl, Color tl, Color tr, Color br) : bottomLeft(bl), topLeft(tl), topRight(tr), bottomRight(br) {}
  static UiColors Vertical(Color top, Color bottom) { return {bottom, top, top, bottom}; }
  static UiColors Horizontal(Color left, Color right) { return {left, left, right, right}; }
};

class UiBatch {
 public:
  using TexturePtr = std::shared_ptr<Texture>;
  static constexpr Rect kWholeTexture{0, 0, 1, 1};

  // World space is the pixels of a target of this size, as for an overlay.
  explicit UiBatch(Vec2i targetSize);
  // `worldToClip` projects onto the whole of the target.
  UiBatch(Vec2i targetSize, const Mat4& worldToClip);
  // Nothing is drawn outside this part of the target, in its pixels, and nothing wholly outside it is built.
  UiBatch(Vec2i targetSize, const Mat4& worldToClip, const Rect& drawnArea);
  // The target is the window: each material added notes where it is drawn (Material::NoteShown).
  void NoteShownMaterials() { m_notesShown = true; }

  // ---- State, which holds for everything added afterwards. Positions, sizes and radii are in local space.
  void SetTransform(const Mat4& localToWorld);
  void SetOpacity(float opacity) { m_opacity = opacity; }
  // Null is the plain one. A texture given with the geometry stands in for the material's _MainTex.
  void SetMaterial(std::shared_ptr<Material> material) { m_material = std::move(material); }
  // Clips to the rectangle's upright bounds on the target, within the clips already pushed. Where rounded clips nest,
  // the corners of the innermost two count.
  void PushClip(const Rect& rect, float radius = 0);
  void PopClip();

  // False when nothing within the rectangle could show, so that building its geometry can be skipped.
  bool IsVisible(const Rect& rect) const;
  // How many target pixels a local unit covers, and where a local point falls among them.
  float PixelsPerUnit() const { return m_pixelsPerUnit; }
  Vec2 ToPixels(Vec2 local) const;

  // ---- Geometry. A null texture is white.
  void AddQuad(const Rect& rect, const UiColors& colors, const TexturePtr& texture = {},
               const Rect& uv = kWholeTexture);
  // Four vertices each, in order around the quad: glyphs, slices, tiles.
  void AddQuads(std::span<const UiVertex> vertices, const TexturePtr& texture = {});
  // Three vertices each. With a shape, only what lies within it shows: a part of a ring, say.
  void AddTriangles(std::span<const UiVertex> vertices, const TexturePtr& texture = {},
                    const std::optional<UiShape>& shape = {});
  // A box, border, ring or shadow; with a texture, a picture with rounded corners.
  void AddShape(const UiShape& shape, const UiColors& colors, const TexturePtr& texture = {},
                const Rect& uv = kWholeTexture);

  // ---- The result, for the graphics device
  struct Vertex {
    Vec3 position;  // In the world.
    Vec2 uv;
    Color32 color;
    Vec4 box;    // The offset from the shape's centre, then its half size. Like the rest of the shape, in pixels.
    Vec4 radii;  // As in UiShape.
    Vec2 edge;   // The stroke and the blur.
  };
  struct RoundClip {
    Rect rect;  // Empty when unused.
    float radius = 0;

    bool operator==(const RoundClip&) const = default;
  };
  struct Clip {
    Rect scissor;
    std::array<RoundClip, 2> round;

    bool operator==(const Clip&) const = default;
  };
  struct State {
    TexturePtr texture;
    std::shared_ptr<Material> material;
    Clip clip;
    bool shaped = false;
    bool opaque = false;  // Nothing shows through, so blending can be left out.

    bool operator==(const State&) const = default;
  };
  struct Call {
    State state;
    std::vector<Vertex> triangles;
    std::vector<Rect> areas;  // What its parts cover, in pixels.
    Rect bounds;
  };
  const std::vector<Call>& Calls() const { return m_calls; }
  const Mat4& WorldToClip() const { return m_worldToClip; }

 private:
  void Add(std::span<const UiVertex> vertices, size_t corners, const TexturePtr& texture, const UiShape* shape);
  Rect PixelBounds(const Rect& local) const;
  bool IsLarge(const Rect& area) const;
  bool HidesBackground(const State& state, std::span<const UiVertex> vertices) const;
  Clip ClipFor(const Rect& area) const;
  Call& CallFor(const State& state, const Rect& area);
  Vertex ShapeAttributes(const UiShape& shape) const;

  Vec2 m_targetSize;
  Mat4 m_worldToClip;
  Mat4 m_localToWorld;
  Mat4 m_localToClip;
  float m_pixelsPerUnit = 1;
  float m_opacity = 1;
  std::shared_ptr<Material> m_material;
  bool m_notesShown = false;
  std::vector<Clip> m_clips;
  std::vector<Call> m_calls;
};

}  // namespace dotloom
