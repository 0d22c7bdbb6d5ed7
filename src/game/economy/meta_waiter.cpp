#include "game/economy/meta_waiter.h"

#include "engine/scene/fields.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/ui/text.h"

namespace dotloom {

void MetaWaiter::StartWaiter(int seconds, Handle<Node> endObject) {
  GetNode()->SetActive(true);
  StopAllRoutines();
  StartRoutine(CountDown(seconds, std::move(endObject)));
}

Task<> MetaWaiter::CountDown(int seconds, Handle<Node> endObject) {
  m_working = true;
  for (int left = seconds; left > 0; --left) {
    if (m_text) m_text->SetText(std::to_string(left));
    co_await WaitRealSeconds(1);
  }
  m_working = false;
  if (endObject) endObject->SetActive(true);
  GetNode()->SetActive(false);
}

void MetaWaiter::OnDisable() { m_working = false; }

void MetaWaiter::Describe(Fields& fields) { fields("text", m_text); }

DOTLOOM_COMPONENT(MetaWaiter)

}  // namespace dotloom
