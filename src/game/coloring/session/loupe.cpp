/*
 * Places a small view near the finger and aims a second camera at the board point under it. A
 * camera has to be handed over before the view can follow the main camera's zoom, while the canvas
 * is looked up again on a position update if it was not there earlier.
 */
#include "game/coloring/session/loupe.h"

#include "engine/render/camera.h"
#include "engine/render/texture.h"
#include "engine/scene/fields.h"
#include "engine/ui/canvas.h"
#include "engine/ui/raw_image.h"
#include "game/core/app_data/app_data_keys.h"
#include "game/services/system_tools_wrapper.h"
#include "game/ui/window_manager.h"

namespace dotloom {

DOTLOOM_COMPONENT(Loupe)

namespace {

constexpr char kCanvasName[] = "Canvas";

}  // namespace

void Loupe::Describe(Fields& fields) {
  Component::Describe(fields);
  fields("loupeRect", m_loupeRect)("boardRect", m_boardRect);
}

void Loupe::SetLoupePrecision(float camSize, Handle<Camera> loupeCamera) {
  if (const Handle<WindowManager> windows = WindowManager::Instance()) m_canvas = windows->GetCanvas();
  m_loupeCamera = std::move(loupeCamera);
  m_precision = camSize;
  if (!m_loupeCamera) return;
  // The magnifier's camera draws into a texture that the magnifier's picture area shows.
  if (const Handle<RawImage> view = m_loupeRect ? m_loupeRect->GetComponent<RawImage>() : nullptr) {
    auto target = RenderTexture::Create(kViewPixels, kViewPixels);
    m_loupeCamera->SetTarget(target);
    view->SetTexture(std::move(target));
  }
  // A camSize of 0.03 gives 0.027, which is raised to 0.032 on a Mali G76 and kept elsewhere.
  float size = camSize * kPrecisionShare;
  if (size < kMaliMinimumSize && SystemToolsWrapper::IsMaliG76()) size = kMaliMinimumSize;
  m_loupeCamera->SetOrthographicSize(size);
}

void Loupe::SetLoupePrecision(Handle<Camera> mainCamera, float koef) {
  if (!mainCamera || !m_loupeCamera || !m_loupeRect || !m_canvas) return;
  const float height = m_canvas->GetNode()->Size().y * mainCamera->Viewport().height;
  if (height <= 0) return;
  // At koef 1 both views have the same scale. With a main size of 5 and a magnifier 200 high in a
  // 1000 high view, koef 0.5 gives 0.5 instead of 1, so cells look twice as large.
  m_loupeCamera->SetOrthographicSize(mainCamera->OrthographicSize() * (m_loupeRect->Size().y / height) * koef);
}

bool Loupe::IsLoopEnabled() const { return AppData::LoupeEnabled.Get(); }

void Loupe::SwitchOnOff(bool on) {
  if (!IsLoopEnabled()) return;
  GetNode()->SetActive(on);
  if (m_loupeCamera) m_loupeCamera->GetNode()->SetActive(on);
}

void Loupe::UpdatePosition(Vec2 screenPosition, Vec2 worldPosition) {
  if (!m_canvas) {
    if (const Handle<WindowManager> windows = WindowManager::Instance()) m_canvas = windows->GetCanvas();
  }
  if (!m_canvas) return;
  const float k = m_canvas->ScaleFactor();
  if (k == 0) return;
  const Vec2 canvasSize = m_canvas->GetNode()->Size();
  const Vec2 own = GetNode()->Size();
  float top = kTopAllowance;
  // Adds up the offsets of the board area and its parents below the canvas, which turns the upper
  // limit into canvas units.
  for (Handle<Node> node = m_boardRect; node && node->Name() != kCanvasName; node = node->Parent()) {
    top += node->AnchoredPosition().y;
  }
  // Pixels become canvas units from the centre: at scale 2 on a canvas 1000 wide, pixel 1500 gives
  // 750 - 500 = 250.
  float x = screenPosition.x / k - canvasSize.x / 2;
  float y = screenPosition.y / k - canvasSize.y / 2 + own.y / 2;  // Above the finger.
  y = std::min(y, canvasSize.y / 2 + top - own.y / 3);
  // A magnifier 200 wide keeps its position at least 50 units inside either side edge.
  if (x + own.x / 4 > canvasSize.x / 2) {
    x = canvasSize.x / 2 - own.x / 4;
  } else if (x - own.x / 4 < -canvasSize.x / 2) {
    x = -canvasSize.x / 2 + own.x / 4;
  }
  GetNode()->SetLocalPosition({x, y, 0});
  if (m_loupeCamera) {
    const Handle<Node> camera = m_loupeCamera->GetNode();
    // The camera keeps its own z and moves only across the board.
    camera->SetPosition({worldPosition.x, worldPosition.y, camera->Position().z});
  }
}

}  // namespace dotloom
