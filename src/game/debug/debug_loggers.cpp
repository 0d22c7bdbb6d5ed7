/*
 * Keeps one process-wide list of debug text providers, created at the first registration, and
 * draws a smoothed frame time on screen. Providers are matched by owner pointer and called in
 * registration order when the texts are gathered. The readout runs from its update: with the flag
 * off it hides its label, otherwise it folds the frame into the average, then makes or re-places
 * the label and rewrites it.
 */
#include "game/debug/debug_loggers.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

#include "base/log.h"
#include "engine/render/screen.h"
#include "engine/scene/sole.h"
#include "engine/scene/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"

namespace dotloom {

DOTLOOM_COMPONENT(FPSDisplay)
DOTLOOM_COMPONENT(AndroidLogger)
DOTLOOM_COMPONENT(CheatButton)
DOTLOOM_COMPONENT(DevButton)

namespace {

struct Registered {
  const void* owner;
  DebugGUITextController::Provider provider;
};
std::unique_ptr<std::vector<Registered>> g_registered;

}  // namespace

void DebugGUITextController::Register(const void* owner, Provider provider) {
  if (!g_registered) g_registered = std::make_unique<std::vector<Registered>>();
  g_registered->push_back({owner, std::move(provider)});
}

void DebugGUITextController::RegisterUniq(const void* owner, Provider provider) {
  if (g_registered && std::ranges::any_of(*g_registered, [&](const Registered& r) { return r.owner == owner; })) {
    return;
  }
  Register(owner, std::move(provider));
}

void DebugGUITextController::UnRegister(const void* owner) {
  if (!g_registered) return;
  // Takes out the first match alone, so an owner that called Register twice needs two calls here.
  const auto found = std::ranges::find(*g_registered, owner, &Registered::owner);
  if (found != g_registered->end()) g_registered->erase(found);
}

void DebugGUITextController::GetTexts(std::vector<std::string>* output) {
  if (!output) throw std::invalid_argument("output");
  output->clear();
  if (!g_registered) return;
  // An empty provider still adds an empty string, which keeps the positions in step with the list.
  // Providers must not register or unregister from inside the call, as that would change the
  // vector under the loop.
  for (const Registered& each : *g_registered) output->push_back(each.provider ? each.provider() : std::string());
}

size_t DebugGUITextController::Count() { return g_registered ? g_registered->size() : 0; }

void FPSDisplay::OnUpdate() {
  if (!isTest) return HideLabel();
  // Each frame moves the average a tenth of the way to the new value: from 0, frames of 0.020 s
  // give 0.002, then 0.0038.
  deltaTime += (Time::UnscaledDelta() - deltaTime) * kSmoothing;
  ShowLabel();
}

void FPSDisplay::ShowLabel() {
  if (!m_label) {
    m_label = Node::Create("frame_time", GetNode())->AddComponent<Text>();
    m_label->SetAlignment(TextAlignment::TopLeft);
    m_label->SetWrap(false);
    m_label->SetColor(kInk);
  }
  const Handle<Canvas> canvas = GetNode()->GetComponentInParents<Canvas>();
  const float strip = static_cast<float>(Screen::Height() / kScreenShare);  // Whole pixels, as the screen gives.
  const float screenHeight = static_cast<float>(std::max(Screen::Height(), 1));
  const Handle<Node> node = m_label->GetNode();
  // Placed against the screen, whatever this node's rectangle.
  node->SetParent(canvas ? canvas->GetNode() : GetNode());
  node->SetActive(true);
  // On a screen 1080 high the strip is 21 pixels, so the bottom anchor is 1 - 21/1080, about
  // 0.981.
  node->SetAnchors({0, 1 - strip / screenHeight}, {1, 1});
  node->SetOffsets(Vec2(0), Vec2(0));
  m_label->SetFontSize(strip / (canvas ? canvas->ScaleFactor() : 1));
  m_label->SetText(Label());
}

void FPSDisplay::HideLabel() {
  if (m_label) m_label->GetNode()->SetActive(false);
}

void FPSDisplay::OnDestroy() {
  // The label may hang under the canvas rather than this node, so it has to be destroyed by
  // itself.
  if (m_label) m_label->GetNode()->Destroy();
}

std::string FPSDisplay::Label() const {
  return deltaTime > 0 ? fmt::format("{:.1f} ms ({:.0f} fps)", deltaTime * 1000, 1 / deltaTime) : std::string();
}

void AndroidLogger::Log(const std::string& message) { dotloom::Log::Info("Android: " + message); }

CustomLogger& CustomLogger::Instance() { return PerProcess<CustomLogger>(); }

}  // namespace dotloom
