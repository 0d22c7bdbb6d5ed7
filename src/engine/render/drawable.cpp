/*
 * Keeps the list of enabled drawables in step as they are enabled and disabled, and draws a canvas
 * by filling a new batch that the pass then draws.
 */
#include "engine/render/drawable.h"

#include "engine/render/camera.h"
#include "engine/render/draw_pass.h"
#include "engine/render/enabled_list.h"

namespace dotloom {
namespace {

EnabledList<Drawable> g_enabled;

}  // namespace

std::vector<Handle<Drawable>> Drawable::AllEnabled() { return g_enabled.Members(); }

void Drawable::SetSortingOrder(int order) {
  // Setting the order it already has asks for no redraw.
  if (std::exchange(m_sortingOrder, order) != order) World::RequestRedraw();
}

bool Drawable::IsSeenBy(const Camera& camera) const { return camera.SeesLayer(GetNode()->Layer()); }

void Drawable::Describe(Fields& fields) { fields("sortingOrder", m_sortingOrder); }

void Drawable::OnEnable() { g_enabled.Add(this); }

void Drawable::OnDisable() { g_enabled.Remove(this); }

void UiDrawable::Draw(DrawPass& pass) {
  UiBatch batch = pass.NewBatch();
  FillBatch(batch);
  pass.DrawBatch(batch);
}

}  // namespace dotloom
