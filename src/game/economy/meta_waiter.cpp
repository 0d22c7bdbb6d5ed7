/*
 * Runs a single countdown as a routine on the component: Init starts it, the routine writes the
 * seconds left and turns the ring each frame, and a working flag keeps a second countdown from
 * starting over the first.
 */
#include "game/economy/meta_waiter.h"

#include "engine/scene/fields.h"
#include "engine/scene/node.h"
#include "engine/scene/time.h"
#include "engine/tasks/waits.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace dotloom {

void MetaWaiter::Init(int seconds, Handle<Node> completedIcon) {
  m_completedIcon = std::move(completedIcon);
  if (m_working) return;
  m_fill = 0;
  GetNode()->SetActive(true);
  m_working = true;
  StartRoutine(CountDown(seconds));
}

Task<> MetaWaiter::CountDown(int seconds) {
  for (int second = 0; second < seconds; ++second) {
    if (m_text) m_text->SetText(std::to_string(seconds - second));
    for (float elapsed = 0; elapsed < 1; elapsed += Time::Delta()) {
      co_await NextFrame();
      if (m_fill >= 1) m_fill = 0;
      m_fill += Time::Delta();
      if (m_image) m_image->SetFillAmount(m_fill);
    }
  }
  m_working = false;
  if (m_completedIcon) m_completedIcon->SetActive(true);
  GetNode()->SetActive(false);
}

void MetaWaiter::OnDisable() {
  // A countdown that is stopped is forgotten.
  StopAllRoutines();
  // The stopped routine can no longer clear this itself, and Init would then refuse to start
  // another countdown.
  m_working = false;
}

void MetaWaiter::Describe(Fields& fields) { fields("text", m_text)("fill", m_image); }

DOTLOOM_COMPONENT(MetaWaiter)

}  // namespace dotloom
