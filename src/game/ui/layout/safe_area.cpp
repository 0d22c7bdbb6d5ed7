/*
 * Measures the strips at the screen's edges and writes them into node and layout sizes. The spacer
 * does so in a routine after creation, because it may have to wait for the status bar; the other
 * two components act once, on their first frame.
 */
#include "game/ui/layout/safe_area.h"

#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout/layout_element.h"
#include "game/core/app_data/app_data_keys.h"
#include "game/core/scene_names.h"
#include "game/sdk/safe_area_gp.h"
#include "game/services/screen_tool_wrapper.h"
#include "game/services/system_tools_wrapper.h"
#include "game/ui/layout/screen_format.h"

namespace dotloom {

DOTLOOM_COMPONENT(IphoneXExtraPixels)
DOTLOOM_COMPONENT(ExtraPixelsController)
DOTLOOM_COMPONENT(StatusBarHeight)

namespace {

constexpr int kLowestTopStrip = 60;
constexpr int kHighestTopStrip = 120;

}  // namespace

int IphoneXExtraPixels::MeasureHeight() const {
  // The result stays within 60 to 120: a cutout of 0 gives 60, 80 gives 81 and 200 gives 120.
  if (!m_bottom) return Clamp(SystemToolsWrapper::GetDisplayCutoutHeight() + 1, kLowestTopStrip, kHighestTopStrip);
  return DimensionTool::DpToCanvasPx(SafeAreaGP::Instance()->SafeAreaBottomDP(),
                                     *GetNode()->GetComponentInParents<Canvas>());
}

Task<> IphoneXExtraPixels::SetUp() {
  co_await NextFrame();
  if (World::IsActiveScene(scenes::kMenu) && AppData::SessionId.Get() <= 1) {
    // Until the status bar has gone, Height() still returns 0.
    co_await WaitWhile(SystemToolsWrapper::IsStatusBarView);
  }
  m_height = MeasureHeight();
  GetNode()->SetSizeDelta({0, m_height});
  if (const auto element = GetComponent<LayoutElement>()) {
    element->SetPreferred(Axis::Vertical, m_height);
    // With minimum equal to preferred, the layout has no smaller size to fall back on.
    element->SetMinimum(Axis::Vertical, m_height);
  }
}

void ExtraPixelsController::OnFirstFrame() {
  PreferredHeight = m_height = kLowestTopStrip;
  for (const Handle<Node>& panel : m_topPanels) panel->SetSizeAlong(Index(Axis::Vertical), m_height);
}

void StatusBarHeight::OnFirstFrame() {
  Node& node = *GetNode();
  node.SetActive(false);
  Handle<Node> root = &node;
  while (root->Parent()) root = root->Parent();
  if (SystemToolsWrapper::GetDisplayCutoutHeight() > 0 && !root->GetRect().IsEmpty()) {
    // Lifts the strip until its top edge meets the root's, in world units; x and z stay as they
    // were.
    node.SetPosition(node.Position() + Vec3(0, root->WorldRect().Max().y - node.WorldRect().Max().y, 0));
  }
  node.SetSizeAlong(Index(Axis::Vertical),
                    std::max<float>(ScreenToolWrapper::GetHeightBackForSattusBarAndroid(), kLowestTopStrip));
}

}  // namespace dotloom
