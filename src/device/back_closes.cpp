/*
 * While enabled, checks the back key in the input phase and turns a press into a click on the
 * screen's cross, so that both run the same handlers; with no node at that path, it destroys the
 * screen's own node.
 */
#include "device/back_closes.h"

#include "engine/input/input.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"

namespace dotloom {

void BackCloses::CloseNotice(const Handle<Node>& notice, const Owner& owner) {
  const auto close = [notice] {
    if (notice) notice->Destroy();
  };
  // The notice must contain both nodes, each with a Button.
  notice->Find(kOk)->GetComponent<Button>()->OnClick.Add(owner, close);
  notice->Find(kCross)->GetComponent<Button>()->OnClick.Add(owner, close);
  notice->AddComponent<BackCloses>();
}

void BackCloses::OnEnable() { World::Phase(FramePhase::Input).AddUnique(this, &BackCloses::TakeBackKey); }

void BackCloses::OnDisable() { World::Phase(FramePhase::Input).Remove(this, &BackCloses::TakeBackKey); }

void BackCloses::TakeBackKey() {
  if (!Input::BackPressed()) return;
  Input::ConsumeKey(Key::Back);
  if (const Handle<Node> cross = GetNode()->Find(m_cross)) {
    cross->GetComponent<Button>()->Click();
  } else {
    GetNode()->Destroy();
  }
}

}  // namespace dotloom
