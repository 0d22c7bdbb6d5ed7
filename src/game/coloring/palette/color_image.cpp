/*
 * Shows one palette button's state and moves the selection from button to button. ColorImage::Init
 * has to come first: it stores the font size that SetSelected grows from and turns the animator
 * off until a completion needs it. After that, progress, completion and selection each change the
 * look in place, and a press leaves through OnClick. ColorPointer holds the one selected button
 * and drops or restores its selected look as the booster modes change.
 */
#include "game/coloring/palette/color_image.h"

#include <fmt/format.h>

#include "engine/render/material.h"
#include "engine/render/render_assets.h"
#include "engine/scene/fields.h"
#include "engine/ui/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/coloring/glitter/glitter_ui.h"
#include "game/coloring/workbook_model.h"
#include "game/services/screen_tool_wrapper.h"
#include "game/ui/settings/audio_manager.h"

namespace dotloom {

DOTLOOM_COMPONENT(ColorImage)
DOTLOOM_COMPONENT(ColorPointer)

void ColorImage::Describe(Fields& fields) {
  Component::Describe(fields);
  fields("image", m_image)("title", m_title)("mark", m_mark)("progressSlider", m_progressSlider)(
      "progressFill", m_progressFilRect)("animator", m_animator)("markScaleDefault", m_markScaleDefault)(
      "markScaleSelected", m_markScaleSelected)("glitterMaterial", m_glitterMaterial);
}

// Compares the darkness, 1 minus the grey level, with kDarkShade: a grey of 0.3 gives 0.7 and so 1
// for white, a grey of 0.8 gives 0.2 and so 0 for black.
float ColorImage::ContrastShade(Color color) { return 1 - color.Grayscale() >= kDarkShade ? 1.0f : 0.0f; }

bool ColorImage::IsSquarishScreen() { return ScreenToolWrapper::Is4x3(); }

void ColorImage::Init(const ColorData& entry, int glitterType) {
  _glitterType = glitterType;
  m_color = entry.color;
  if (m_image) {
    m_image->SetColor(m_color);
    // The outline's colour comes from the template.
    const bool light = m_color.Grayscale() >= kLightOutlineFrom;
    // Width 0 is set outright for darker swatches, because ColorsPage::Init can run this again on
    // a button that last held a light colour.
    m_image->SetBorder(light ? kLightOutlineWidth : 0, m_image->BorderColor());
  }
  m_colorIndex = entry.Index;
  const float c = ContrastShade(m_color);
  const Color shade(c, c, c, 1);
  if (m_title) {
    m_title->SetText(fmt::format("{}", m_colorIndex));
    m_title->SetColor(shade);
    // The title must be at its unselected size here, as SetSelected adds its growth to this value:
    // 54 becomes 80, or 64 on a squarish screen.
    _defaultFontSize = m_title->FontSize();
  }
  if (m_mark) m_mark->SetColor(shade);
  // The progress ring keeps the theme's track and accent: in the swatch's own colours it would vanish around a white
  // or a black swatch on the white palette.
  if (m_progressSlider) m_progressSlider->SetRange(0, m_progressSlider->Max());
  if (m_animator) m_animator->SetEnabled(false);
  if (m_image) m_image->SetSprite(nullptr);
}

void ColorImage::OnCreate() {
  if (const Handle<Button> button = GetComponent<Button>()) button->OnClick.Add(this, &ColorImage::Click);
}

void ColorImage::OnEnable() {
  if (m_progressSlider && m_progressFilRect) {
    if (const Handle<Node> holder = m_progressFilRect->Parent()) {
      m_progressFilRect->SetSizeAlong(0, holder->Size().x);
    }
  }
}

void ColorImage::Click() {
  // A disabled button swallows the press, with neither event nor sound.
  if (!m_enabled) return;
  OnClick.Raise(Handle<ColorImage>(this), false);
  if (const auto audio = AudioManager::Instance()) audio->PlayClick();
}

// Works from the stored default size, not the current one, so repeated calls with the same value
// do not add up.
void ColorImage::SetSelected(bool selected) {
  m_selected = selected;
  if (m_title) {
    const bool squarish = IsSquarishScreen();
    const float growth = selected ? (squarish ? kSquarishFontGrowth : kSelectedFontGrowth) : 0;
    const float offset = selected ? (squarish ? kSquarishTitleOffset : kSelectedTitleOffset) : 0;
    m_title->SetFontSize(_defaultFontSize + growth);
    const Handle<Node> title = m_title->GetNode();
    title->SetOffsets(title->OffsetMin(), {title->OffsetMax().x, -offset});
  }
  // The ring belongs to uncompleted colours. A completed one shows its selection by the scale of
  // its check mark, and only with the glitter palette, where it can be picked again.
  if (!_isCompleted) {
    if (m_progressSlider) m_progressSlider->SetActive(selected);
  } else if (_glitterType == kGlitterPaletteType && m_mark) {
    const float scale = selected ? m_markScaleSelected : m_markScaleDefault;
    const Vec3 old = m_mark->GetNode()->LocalScale();
    m_mark->GetNode()->SetLocalScale({scale, scale, old.z});
  }
}

void ColorImage::ChangeProgress(int done, int total) {
  if (m_progressSlider) {
    m_progressSlider->SetRange(0, static_cast<float>(total));
    m_progressSlider->SetValueSilently(static_cast<float>(done));
  }
  // From the first progress report on, a completion is animated; before it, SetCompleted(true)
  // sets the final look directly.
  _isCheckedOnStart = true;
}

void ColorImage::SetCompleted(bool done) {
  _isCompleted = done;
  if (done && _isCheckedOnStart && m_animator) {
    // The animation itself brings the button to the completed look.
    m_animator->SetEnabled(true);
    m_animator->SetTrigger("Play");
    return;
  }
  if (!done) {
    // Back from the completed look, which the animation may have left faded.
    if (m_image) m_image->SetAlpha(1);
    if (m_title) m_title->SetAlpha(1);
  }
  if (m_title) m_title->SetActive(!done);
  if (m_mark) m_mark->SetActive(done);
  // Hidden whether done or not; for an uncompleted colour the next SetSelected(true) brings the
  // ring back.
  if (m_progressSlider) m_progressSlider->SetActive(false);
}

void ColorImage::SetEnabled(bool enabled) { m_enabled = enabled; }

void ColorImage::SetGlitters(bool on) {
  if (!m_image) return;
  // Dropping the old copy first keeps at most one copy per button bound to the palette layer, even
  // when this is called twice with true.
  DropGlitterMaterial();
  if (!on) {
    m_image->SetMaterial(nullptr);
    return;
  }
  // Each button sparkles through its own copy, so that the palette layer can hand it sparks and noise alone.
  m_activeGlitterMaterial = m_glitterMaterial ? m_glitterMaterial->Clone() : Material::Plain().Clone();
  m_image->SetMaterial(m_activeGlitterMaterial);
  if (const Handle<GlitterUi> glitter = GlitterUi::Instance()) {
    glitter->Bind(GlitterLayerType::Palette, m_activeGlitterMaterial);
  }
}

// The unbinding needs the pointer, so the reset comes last. With no copy held it does nothing.
void ColorImage::DropGlitterMaterial() {
  if (!m_activeGlitterMaterial) return;
  if (const Handle<GlitterUi> glitter = GlitterUi::Instance()) {
    glitter->Unbind(GlitterLayerType::Palette, m_activeGlitterMaterial);
  }
  m_activeGlitterMaterial.reset();
}

// Otherwise the palette layer would keep the copy of a destroyed button bound.
void ColorImage::OnDestroy() { DropGlitterMaterial(); }

void ColorPointer::Describe(Fields& fields) {
  Component::Describe(fields);
  fields("image", m_image);
}

// The model may not exist yet on the pointer's first frame. The flag is set after all three
// subscriptions, so OnDestroy removes nothing if the wait never ended.
Task<> ColorPointer::SubscribeWhenReady() {
  co_await WaitUntil([] { return WorkbookModel::Instance() != nullptr; });
  SpecBoostersModel& boosters = WorkbookModel::Instance()->specBoostersModel;
  boosters.OnBombModeChanged.Add(this, &ColorPointer::OnModeChanged);
  boosters.OnLassoModeChanged.Add(this, &ColorPointer::OnModeChanged);
  boosters.OnCellsFinderModeChanged.Add(this, &ColorPointer::OnModeChanged);
  m_subscribed = true;
  GetNode()->SetActive(false);
}

void ColorPointer::UpdateColor(Handle<ColorImage> button) {
  // The old button is deselected before the new one is selected, so passing the same button again
  // leaves it selected. A null button just clears the selection.
  if (m_colorImage) m_colorImage->SetSelected(false);
  m_colorImage = button;
  if (!button) return;
  button->SetSelected(true);
  if (m_image) m_image->SetColor(button->BorderColor());
  const Handle<Node> node = GetNode();
  node->SetParent(button->GetNode());
  node->SetSizeDelta({0, 0});
  node->SetAnchoredPosition({0, 0});
  node->SetActive(false);
}

// The button is remembered while its selected look is off, so that the same one lights up again
// when the bomb or lasso mode ends.
void ColorPointer::OnModeChanged(SpecBoostersModel& model) {
  if (m_colorImage) m_colorImage->SetSelected(!(model.BombMode() || model.LassoMode()));
  GetNode()->SetActive(false);
}

void ColorPointer::OnDestroy() {
  // The model can already be gone when the scene is torn down.
  if (!m_subscribed || !WorkbookModel::Instance()) return;
  SpecBoostersModel& boosters = WorkbookModel::Instance()->specBoostersModel;
  boosters.OnBombModeChanged.Remove(this, &ColorPointer::OnModeChanged);
  boosters.OnLassoModeChanged.Remove(this, &ColorPointer::OnModeChanged);
  boosters.OnCellsFinderModeChanged.Remove(this, &ColorPointer::OnModeChanged);
}

}  // namespace dotloom
