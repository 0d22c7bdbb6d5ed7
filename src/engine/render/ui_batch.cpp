/*
 * Turns quads, triangles and rounded shapes in local space into world-space triangles grouped into
 * draw calls. SetTransform, the opacity, the material and the clip stack apply to what is added
 * after them. The geometry methods all end in Add, which drops what cannot show, reduces the clip
 * to what matters and asks CallFor for a call with an equal state. Clips and covered areas are
 * kept in target pixels, so that overlap can be judged across different transforms.
 */
#include "engine/render/ui_batch.h"

#include <glm/gtc/matrix_transform.hpp>

namespace dotloom {
namespace {

constexpr size_t kQuadCorners = 4;
constexpr size_t kTriangleCorners = 3;
// The first three entries are 0, 1, 2, so Add can use the same table for a lone triangle.
constexpr std::array<size_t, 6> kQuadTriangles = {0, 1, 2, 2, 3, 0};
constexpr uint8_t kOpaque = 255;
// A fill of this share of the target is worth a draw call of its own that does less for each pixel.
constexpr float kLargeShare = 1.0f / 6;

using Corners = std::array<Vec2, kQuadCorners>;
using Quad = std::array<UiVertex, kQuadCorners>;

// Goes round from the bottom left by way of the top left, the order of UiColors. Frame and
// kQuadTriangles need neighbours to follow each other.
Corners CornersOf(const Rect& rect) {
  return {rect.Min(), Vec2(rect.x, rect.Max().y), rect.Max(), Vec2(rect.Max().x, rect.y)};
}

Rect Grown(const Rect& rect, Vec2 margin) { return Rect::FromCorners(rect.Min() - margin, rect.Max() + margin); }

Rect Union(const Rect& a, const Rect& b) {
  return Rect::FromCorners(glm::min(a.Min(), b.Min()), glm::max(a.Max(), b.Max()));
}

bool Encloses(const Rect& outer, const Rect& inner) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
         inner.y + inner.height <= outer.y + outer.height;
}

// Strict comparisons, so tiles that merely share an edge do not count as overlapping and can still
// be regrouped.
bool Overlap(const Rect& a, const Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// A rounded rectangle contains two plain ones: one narrowed by the radius at left and right, one
// at bottom and top. An area within either meets no rounded corner. For a 100 x 100 clip of radius
// 10, x from 10 to 90 at full height passes. A false answer only costs a chance to share a call.
bool AvoidsCorners(const UiBatch::RoundClip& clip, const Rect& area) {
  return Encloses(Grown(clip.rect, {-clip.radius, 0}), area) || Encloses(Grown(clip.rect, {0, -clip.radius}), area);
}

bool Touches(const UiBatch::Call& call, const Rect& area) {
  // The bounds of the whole call reject most distant areas before its parts are gone through.
  return Overlap(call.bounds, area) &&
         std::ranges::any_of(call.areas, [&](const Rect& part) { return Overlap(part, area); });
}

template <class Range, class Project>
Rect BoundsOf(const Range& range, Project project) {
  Vec2 min(std::numeric_limits<float>::max());
  Vec2 max = -min;
  for (const auto& item : range) {
    const Vec2 point = project(item);
    min = glm::min(min, point);
    max = glm::max(max, point);
  }
  return Rect::FromCorners(min, max);
}

// A radius of 50 on a 40 x 20 rectangle becomes 10.
float LimitRadius(float radius, const Rect& rect) { return Clamp(radius, 0, std::min(rect.width, rect.height) / 2); }

// A quad over `area`, coloured and textured as that part of `whole`.
Quad PartOf(const Rect& whole, const Rect& area, const UiColors& colors, const Rect& uv) {
  // The area may reach beyond the whole, as a shape's fringe does; the texture coordinates then
  // run on past the given range. The whole must have a size, since it is divided by, and the
  // callers see to that.
  Quad quad;
  std::ranges::transform(CornersOf(area), quad.begin(), [&](Vec2 corner) {
    const Vec2 share = (corner - whole.Min()) / whole.Size();
    const Color color = Lerp(Lerp(colors.bottomLeft, colors.bottomRight, share.x),
                             Lerp(colors.topLeft, colors.topRight, share.x), share.y);
    return UiVertex{corner, uv.Min() + uv.Size() * share, color.ToBytes()};
  });
  return quad;
}

// The four quads between two nested ones. They share whole edges, so no cracks open when they are rotated.
std::array<UiVertex, kQuadCorners * kQuadCorners> Frame(const Quad& outer, const Quad& inner) {
  std::array<UiVertex, kQuadCorners * kQuadCorners> frame;
  for (size_t side = 0; side < kQuadCorners; ++side) {
    // Wraps from the last corner to the first. Side 0 joins outer 0 and 1 with inner 1 and 0,
    // which is the left strip.
    const size_t next = (side + 1) % kQuadCorners;
    std::ranges::copy(Quad{outer[side], outer[next], inner[next], inner[side]}, &frame[side * kQuadCorners]);
  }
  return frame;
}

// Drops depth, so that an overlay's nodes show however they are turned.
Mat4 PixelsToClip(Vec2 size) { return glm::scale(glm::translate(Mat4(), Vec3(-1, -1, 0)), Vec3(2.0f / size, 0)); }

}  // namespace

UiBatch::UiBatch(Vec2i targetSize) : UiBatch(targetSize, PixelsToClip(targetSize)) {}

// The bottom clip covers the target and stays on the stack for good, so there is a current clip at
// all times.
UiBatch::UiBatch(Vec2i targetSize, const Mat4& worldToClip)
    : m_targetSize(targetSize), m_worldToClip(worldToClip), m_clips{{Rect::FromCorners({}, targetSize), {}}} {
  SetTransform(Mat4());
}

UiBatch::UiBatch(Vec2i targetSize, const Mat4& worldToClip, const Rect& drawnArea) : UiBatch(targetSize, worldToClip) {
  m_clips.front().scissor = m_clips.front().scissor.Intersection(drawnArea);
}

void UiBatch::SetTransform(const Mat4& localToWorld) {
  m_localToWorld = localToWorld;
  m_localToClip = m_worldToClip * localToWorld;
  // How far one local unit along an axis moves on the target, judged at the local origin. Clip
  // space is two units wide, hence the half.
  const auto pixelsAlong = [&](int axis) {
    return Vec2(m_localToClip[axis]) * m_targetSize / (2 * m_localToClip[3].w);
  };
  const Vec2 across = pixelsAlong(0);
  const Vec2 up = pixelsAlong(1);
  // The area in pixels of a local unit square, whose root is a single scale for uneven transforms:
  // 2 by 8 gives 16, and so 4. A division by a zero w ends as 0, which makes AddShape draw
  // nothing.
  const float area = std::abs(across.x * up.y - across.y * up.x);
  m_pixelsPerUnit = std::isfinite(area) ? std::sqrt(area) : 0;
}

void UiBatch::PushClip(const Rect& rect, float radius) {
  const Rect pixels = PixelBounds(rect);
  Clip clip = m_clips.back();
  // An empty rectangle is handled apart because PixelBounds sorts the corners, and one with a
  // negative size would come out as a real area.
  clip.scissor = rect.IsEmpty() ? Rect() : clip.scissor.Intersection(pixels);
  // The new rounded clip moves the former innermost one to second place, and an older one drops
  // out. All of it is in pixels, so a later SetTransform does not move it.
  if (radius > 0) clip.round = {RoundClip{pixels, LimitRadius(radius * m_pixelsPerUnit, pixels)}, clip.round[0]};
  m_clips.push_back(clip);
}

void UiBatch::PopClip() {
  // A pop without a matching push leaves the bottom clip in place.
  if (m_clips.size() > 1) m_clips.pop_back();
}

bool UiBatch::IsVisible(const Rect& rect) const {
  return m_opacity > 0 && m_clips.back().scissor.Overlaps(PixelBounds(rect));
}

Vec2 UiBatch::ToPixels(Vec2 local) const {
  // The z column is left out because local points lie at z = 0. Dividing by w gives -1 to 1 across
  // the target, which the next line maps to 0 to its size.
  const Vec4 clip = m_localToClip[0] * local.x + m_localToClip[1] * local.y + m_localToClip[3];
  return (Vec2(clip) / clip.w + 1.0f) * m_targetSize / 2.0f;
}

void UiBatch::AddQuad(const Rect& rect, const UiColors& colors, const TexturePtr& texture, const Rect& uv) {
  // Tests for zero and not for emptiness, so a rectangle with a negative side is still drawn,
  // while a division by zero in PartOf is avoided.
  if (rect.width != 0 && rect.height != 0) AddQuads(PartOf(rect, rect, colors, uv), texture);
}

void UiBatch::AddQuads(std::span<const UiVertex> vertices, const TexturePtr& texture) {
  Add(vertices, kQuadCorners, texture, nullptr);
}

void UiBatch::AddTriangles(std::span<const UiVertex> vertices, const TexturePtr& texture,
                           const std::optional<UiShape>& shape) {
  Add(vertices, kTriangleCorners, texture, shape ? &*shape : nullptr);
}

void UiBatch::AddShape(const UiShape& shape, const UiColors& colors, const TexturePtr& texture, const Rect& uv) {
  if (shape.rect.IsEmpty() || m_pixelsPerUnit == 0) return;
  // The blur reaches outwards by its own width, and one more pixel leaves room for the smoothed
  // edge.
  const float fringe = std::max(shape.blur, 0.0f) + 1 / m_pixelsPerUnit;
  const Quad outer = PartOf(shape.rect, Grown(shape.rect, Vec2(fringe)), colors, uv);

  // Away from its edge and corners a shape is all filled or all hollow, and its outline need not be worked out.
  const float band = fringe + std::max(shape.stroke, 0.0f);
  const float radius =
      LimitRadius(std::max({shape.radii[0], shape.radii[1], shape.radii[2], shape.radii[3]}), shape.rect);
  // A 400 x 300 box of radius 20, unblurred and at one pixel per unit, has a band of 1, so its
  // middle is 398 x 260. Insetting by the radius at top and bottom alone is enough to miss the
  // corners.
  const Rect middle = Grown(shape.rect, {-band, -std::max(band, radius)});
  const bool hollow = shape.stroke > 0;
  // Leaving out the middle of a hollow shape adds no call, so it pays at any size. A filled middle
  // needs an unshaped state, so it has to be large.
  if (middle.IsEmpty() || !(hollow || IsLarge(PixelBounds(middle)))) {
    Add(outer, kQuadCorners, texture, &shape);
    return;
  }
  const Quad inner = PartOf(shape.rect, middle, colors, uv);
  if (!hollow) Add(inner, kQuadCorners, texture, nullptr);
  // The frame stops where the middle begins, so a translucent fill is not blended twice.
  Add(Frame(outer, inner), kQuadCorners, texture, &shape);
}

void UiBatch::Add(std::span<const UiVertex> vertices, size_t corners, const TexturePtr& texture, const UiShape* shape) {
  // Drops an unfinished piece at the end: ten vertices given as quads count as eight.
  vertices = vertices.first(vertices.size() - vertices.size() % corners);
  const auto isClear = [](const UiVertex& vertex) { return vertex.color.a == 0; };
  // A material may take no notice of the vertex colours.
  if (vertices.empty() || m_opacity <= 0 || (!m_material && std::ranges::all_of(vertices, isClear))) return;
  const Rect pixels = PixelBounds(BoundsOf(vertices, [](const UiVertex& vertex) { return vertex.position; }));
  const Rect area = pixels.Intersection(m_clips.back().scissor);
  if (area.IsEmpty()) return;
  // Clear geometry shows nothing of what its material does, with every shader that changes by itself over time.
  if (m_notesShown && m_material && !std::ranges::all_of(vertices, isClear)) m_material->NoteShown(area);

  // Without a material, the white texture and none look the same, so both become null and can
  // share a call. The clip is chosen from the uncut bounds, which show whether the scissor is
  // needed.
  State state{texture == Texture::White() && !m_material ? nullptr : texture, m_material, ClipFor(pixels),
              shape != nullptr};
  // Set last, since HidesBackground reads the rest of the state. Small fills stay unmarked,
  // because a different flag would keep them out of calls they could share.
  state.opaque = IsLarge(area) && HidesBackground(state, vertices);
  std::vector<Vertex>& triangles = CallFor(state, area).triangles;

  Vertex made = shape ? ShapeAttributes(*shape) : Vertex();
  const Vec2 centre = shape ? shape->rect.Center() : Vec2();
  const size_t perPiece = corners == kQuadCorners ? kQuadTriangles.size() : kTriangleCorners;
  for (size_t first = 0; first < vertices.size(); first += corners) {
    for (size_t index = 0; index < perPiece; ++index) {
      const UiVertex& vertex = vertices[first + kQuadTriangles[index]];
      made.position = m_localToWorld[0] * vertex.position.x + m_localToWorld[1] * vertex.position.y + m_localToWorld[3];
      made.uv = vertex.uv;
      made.color = vertex.color;
      if (m_opacity < 1) made.color.a = static_cast<uint8_t>(RoundToInt(vertex.color.a * m_opacity));
      // Only x and y change from vertex to vertex; the half size that ShapeAttributes put in the
      // other two stays.
      made.box.x = (vertex.position.x - centre.x) * m_pixelsPerUnit;
      made.box.y = (vertex.position.y - centre.y) * m_pixelsPerUnit;
      triangles.push_back(made);
    }
  }
}

Rect UiBatch::PixelBounds(const Rect& local) const {
  return BoundsOf(CornersOf(local), [this](Vec2 corner) { return ToPixels(corner); });
}

bool UiBatch::IsLarge(const Rect& area) const {
  // On an 800 x 600 target the limit is 80000 pixels, so 400 x 250 is large and 200 x 200 is not.
  return area.width * area.height >= m_targetSize.x * m_targetSize.y * kLargeShare;
}

bool UiBatch::HidesBackground(const State& state, std::span<const UiVertex> vertices) const {
  // Looking at the first rounded clip is enough, as ClipFor fills the places from the front.
  return m_opacity >= 1 && !state.texture && !state.material && !state.shaped && state.clip.round[0].rect.IsEmpty() &&
         std::ranges::all_of(vertices, [](const UiVertex& vertex) { return vertex.color.a == kOpaque; });
}

// Leaves out the clips that would not cut the area, so that things under different masks can share a call.
UiBatch::Clip UiBatch::ClipFor(const Rect& area) const {
  const Clip& current = m_clips.back();
  // Where the current scissor would cut nothing, the bottom clip's stands in, so that states from
  // different clips compare equal.
  Clip needed{Encloses(current.scissor, area) ? m_clips.front().scissor : current.scissor, {}};
  auto next = needed.round.begin();
  for (const RoundClip& round : current.round) {
    // Tests only the part the scissor leaves, since corners beyond it cannot show.
    if (!round.rect.IsEmpty() && !AvoidsCorners(round, area.Intersection(current.scissor))) *next++ = round;
  }
  return needed;
}

// Everything goes as early as what lies beneath it allows, which leaves the most calls open to what comes on top.
UiBatch::Call& UiBatch::CallFor(const State& state, const Rect& area) {
  // Searches from the newest call back for the last one that touches the area; base() is then the
  // position just after it.
  const auto beneath =
      std::find_if(m_calls.rbegin(), m_calls.rend(), [&](const Call& call) { return Touches(call, area); });
  const auto above = beneath.base();
  // The touched call itself may be joined, because its later triangles are drawn over its earlier
  // ones. Anything before it would end up underneath. With nothing touched, the search covers
  // every call.
  auto chosen = std::ranges::find(above == m_calls.begin() ? above : above - 1, m_calls.end(), state, &Call::state);
  // Calls after this position do not touch the area, so going in ahead of them changes nothing on
  // the target. The bounds start as the area because a union with an empty rectangle would reach
  // to the origin.
  if (chosen == m_calls.end()) chosen = m_calls.insert(above, Call{state, {}, {}, area});
  chosen->areas.push_back(area);
  chosen->bounds = Union(chosen->bounds, area);
  // Valid until the next insertion moves the calls, so Add fills it before asking for another.
  return *chosen;
}

UiBatch::Vertex UiBatch::ShapeAttributes(const UiShape& shape) const {
  Vertex vertex;
  // The zeros are the offset from the centre, which Add writes for each vertex.
  vertex.box = Vec4(0, 0, shape.rect.Size() / 2.0f) * m_pixelsPerUnit;
  for (int corner = 0; corner < Vec4::length(); ++corner) {
    // Limited in local units before scaling, so the radius and the half size keep their proportion
    // at any scale.
    vertex.radii[corner] = LimitRadius(shape.radii[corner], shape.rect) * m_pixelsPerUnit;
  }
  vertex.edge = Vec2(shape.stroke, shape.blur) * m_pixelsPerUnit;
  return vertex;
}

}  // namespace dotloom
