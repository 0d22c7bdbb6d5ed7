#include "engine/render/material.h"
#include "engine/render/sprite.h"
#include "engine/scene/world.h"
#include "engine/ui/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/coloring/tutorial_window.h"
#include "game/core/app_data/app_data_keys.h"
#include "game/services/analytics_manager.h"
#include "game/ui/localization/localization_manager.h"
#include "game/ui/window_manager.h"

namespace dotloom {

namespace {

void CloseFast(Handle<BaseWindow> window) {
  if (const Handle<WindowManager> windows = WindowManager::Instance()) {
    windows->CloseMeFast(window);
  } else {
    window->FastClose();
  }
}

// The sample flower of the how-to pages: its head and its stem, coloured cell by cell.
constexpr int kSampleSide = 28;
constexpr char kWorkbookScene[] = "WorkbookScene";
const Color kSampleUncoloured = Color32{0xE4, 0xE1, 0xEE, 0xFF};

}  // namespace

// ---- New booster popup

void TutorialNewBoosterModel::Describe(Fields& fields) {
  fields("type", Type)("icon", Icon)("windowName", WindowName)("headerKey", HeaderKey)("descriptionKey",
                                                                                       DescriptionKey);
}

const TutorialNewBoosterModel* TutorialNewBoosterConfig::GetModelByType(BoosterType type) const {
  for (const TutorialNewBoosterModel& model : m_models)
    if (model.Type == type) return &model;
  return nullptr;
}

void TutorialNewBoosterConfig::Describe(Fields& fields) { fields("models", m_models); }

void TutorialNewBoosterPopup::Describe(Fields& fields) {
  WindowPopup::Describe(fields);
  fields("iconBooster", _iconBooster)("config", _config)("headerText", _headerText)("descriptionText",
                                                                                    _descriptionText);
}

void TutorialNewBoosterPopup::InitUIHandlers() {
  if (BtnClose)
    Commands[BtnClose->GetNode()->Name()] = std::make_shared<SimpleActionClickCommand>([this] { CloseButtonClick(); });
}

void TutorialNewBoosterPopup::Open() {
  _windowName.clear();
  WindowPopup::Open();
}

void TutorialNewBoosterPopup::FastOpen(bool sendAnalytics) {
  _windowName.clear();
  WindowPopup::FastOpen(sendAnalytics);
}

void TutorialNewBoosterPopup::Init(BoosterType type) {
  _type = type;
  const TutorialNewBoosterModel* model = _config ? _config->GetModelByType(type) : nullptr;
  if (!model) return CloseFast(this);
  _windowName = model->WindowName;
  SendActiveScreenEvent();
  if (_iconBooster) _iconBooster->SetSprite(model->Icon);
  const LocalizationManager& texts = LocalizationManager::Instance();
  if (_headerText) _headerText->SetText(texts.GetString(model->HeaderKey, true));
  if (_descriptionText) _descriptionText->SetText(texts.GetString(model->DescriptionKey, true));
}

void TutorialNewBoosterPopup::CloseButtonClick() {
  if (_type == BoosterType::CellFinder) AppData::IsCellFinderBoosterTutorialShown.Set(true);
  const Handle<Scene> scene = GetNode()->GetScene();
  AnalyticsManager::Instance().ScreenAction(_windowName, "ok", scene && (scene->Name() == kWorkbookScene));
  CloseFast(this);
}

// ---- Sample pictures

void TutorResImageAnimationController::Describe(Fields& fields) {
  fields("resImage", m_resImage)("animator", m_animator);
}

Color TutorResImageAnimationController::PaintColor() const { return {0.976f, 0.93f, 0.353f, 1}; }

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
      try {
        AnimationEventHandler(std::stoi(name));
      } catch (const std::logic_error&) {
        // Events that are not cell numbers belong to other listeners.
      }
    });
}

void TutorResImageAnimationController::Reset() {
  if (!m_startTex) return;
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
  if (m_loupeResImage && m_resImage) m_loupeResImage->SetSprite(m_resImage->GetSprite());
}

void TutorGrayImageAnimationController::Describe(Fields& fields) { fields("image", m_image)("alpha", m_alpha); }

// The page animation fades the image itself; its material's _Alpha follows.
void TutorGrayImageAnimationController::OnUpdate() {
  if (!m_image) return;
  m_alpha = m_image->GetColor().a;
  if (m_image->GetMaterial()) m_image->GetMaterial()->SetFloat("_Alpha", m_alpha);
}

DOTLOOM_COMPONENT(TutorialNewBoosterConfig)
DOTLOOM_COMPONENT(TutorialNewBoosterPopup)
DOTLOOM_COMPONENT(TutorResImageAnimationController)
DOTLOOM_COMPONENT(TutorBrushResImageAnimationController)
DOTLOOM_COMPONENT(TutorGrayImageAnimationController)

}  // namespace dotloom
