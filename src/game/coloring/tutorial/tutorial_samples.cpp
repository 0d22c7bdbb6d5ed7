/*
 * Paints a small picture cell by cell in time with a page animation. Clip events carry a number as
 * their name; the number picks a cell from a fixed list, and -1 starts the picture over. The
 * starting texture is kept untouched, and painting goes into a copy that Reset makes from it. The
 * brush variant swaps in its own cells and colour through virtual methods, and a separate
 * controller copies an image's opacity into its material.
 */
#include "engine/render/material.h"
#include "engine/render/sprite.h"
#include "engine/ui/animator.h"
#include "engine/ui/image.h"
#include "game/coloring/tutorial/tutorial_window.h"

namespace dotloom {

namespace {

// The sample flower of the how-to pages: its head and its stem, coloured cell by cell.
constexpr int kSampleSide = 28;
const Color kSampleUncoloured = Color32{0xE4, 0xE1, 0xEE, 0xFF};
constexpr char kAlpha[] = "_Alpha";  // The opacity of the gray image's material.

}  // namespace

void TutorResImageAnimationController::Describe(Fields& fields) {
  fields("resImage", m_resImage)("animator", m_animator);
}

Color TutorResImageAnimationController::PaintColor() const { return {0.976f, 0.93f, 0.353f, 1}; }

// The position in the list is the event number, so reordering entries changes which cell each
// animation event paints. The 16 cells answer to events 0 to 15 and lie at x 12 to 16, y 15 to 18,
// inside the 28-cell sample.
const std::vector<TutorResImageAnimationController::Step>& TutorResImageAnimationController::FlowerHead() {
  static const std::vector<Step> steps = {{12, 18}, {12, 17}, {12, 16}, {13, 16}, {13, 17}, {14, 18},
                                          {14, 17}, {14, 16}, {14, 15}, {15, 15}, {15, 16}, {15, 17},
                                          {16, 18}, {16, 17}, {16, 16}, {13, 15}};
  return steps;
}

Color TutorBrushResImageAnimationController::PaintColor() const { return {0.682f, 0.8f, 0.333f, 1}; }

const std::vector<TutorResImageAnimationController::Step>& TutorResImageAnimationController::FlowerStem() {
  static const std::vector<Step> steps = {{14, 14}, {14, 13}, {14, 12}, {14, 11}, {14, 10},
                                          {14, 9},  {15, 11}, {13, 12}, {13, 13}};
  return steps;
}

void TutorResImageAnimationController::OnCreate() {
  const std::shared_ptr<Sprite>& sprite = m_resImage ? m_resImage->GetSprite() : nullptr;
  if (sprite) {
    // If the sprite has no texture, Reset finds nothing to copy, m_texture stays null and later
    // paint events do nothing.
    m_startTex = sprite->texture;
  } else {
    // Without an authored picture the page shows the sample flower, waiting to be coloured.
    m_startTex = Texture::Create(kSampleSide, kSampleSide);
    for (const Step& step : FlowerHead()) m_startTex->SetPixel(step.x, step.y, kSampleUncoloured.ToBytes());
    for (const Step& step : FlowerStem()) m_startTex->SetPixel(step.x, step.y, kSampleUncoloured.ToBytes());
  }
  Reset();
  if (m_animator)
    m_animator->OnClipEvent.Add(this, [this](const std::string& name) {
      // std::stoi throws invalid_argument for text without a leading number and out_of_range for
      // one too large; both derive from logic_error, so one catch covers them.
      try {
        AnimationEventHandler(std::stoi(name));
      } catch (const std::logic_error&) {
        // Events that are not cell numbers belong to other listeners.
      }
    });
}

void TutorResImageAnimationController::Reset() {
  if (!m_startTex) return;
  // A fresh copy each time keeps painted cells out of m_startTex, which the next reset needs
  // unpainted. Point filtering keeps the cell edges sharp when the small texture is enlarged.
  m_texture = Texture::Create(m_startTex->Width(), m_startTex->Height());
  m_texture->SetFilter(TextureFilter::Point);
  m_texture->SetPixels(m_startTex->GetPixels());
  if (m_resImage)
    m_resImage->SetSprite(Sprite::Create(
        m_texture, Rect{0, 0, static_cast<float>(m_texture->Width()), static_cast<float>(m_texture->Height())},
        Vec2(0.5f)));
}

void TutorResImageAnimationController::AnimationEventHandler(int index) {
  if (index == -1) return Reset();
  // Steps() and PaintColor() are virtual: event 0 paints (12, 18) yellow in the base class and
  // (14, 14) green in the brush variant. The brush list has 9 cells, so event 9 is ignored there.
  const std::vector<Step>& steps = Steps();
  if (m_texture && index >= 0 && index < static_cast<int>(steps.size()))
    m_texture->SetPixel(steps[index].x, steps[index].y, PaintColor().ToBytes());
}

void TutorBrushResImageAnimationController::Describe(Fields& fields) {
  TutorResImageAnimationController::Describe(fields);
  fields("loupeResImage", m_loupeResImage);
}

void TutorBrushResImageAnimationController::OnCreate() {
  TutorResImageAnimationController::OnCreate();
  // The base step must come first: it puts the paintable copy on m_resImage, and the magnifier
  // takes over that same sprite.
  if (m_loupeResImage && m_resImage) m_loupeResImage->SetSprite(m_resImage->GetSprite());
}

void TutorGrayImageAnimationController::Describe(Fields& fields) { fields("image", m_image)("alpha", m_alpha); }

// The page animation fades the image itself; its material's _Alpha follows.
void TutorGrayImageAnimationController::OnUpdate() {
  if (!m_image) return;
  // The image's colour is the source, so a value loaded into m_alpha through Describe is replaced
  // on the first update that has an image.
  m_alpha = m_image->GetColor().a;
  if (m_image->GetMaterial()) m_image->GetMaterial()->SetFloat(kAlpha, m_alpha);
}

DOTLOOM_COMPONENT(TutorResImageAnimationController)
DOTLOOM_COMPONENT(TutorBrushResImageAnimationController)
DOTLOOM_COMPONENT(TutorGrayImageAnimationController)

}  // namespace dotloom
