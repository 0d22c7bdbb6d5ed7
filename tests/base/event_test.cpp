#include "base/event.h"

#include <gtest/gtest.h>

namespace dotloom {
namespace {

struct Listener : Object {
  std::string heard;
  void First(int) { heard += "1"; }
  void Second(int) { heard += "2"; }
};

TEST(Handle, ReadsAsNullAndThrowsOnceItsTargetIsGone) {
  auto listener = std::make_unique<Listener>();
  const Handle<Listener> handle = listener.get();
  const Handle<Object> base = handle;
  EXPECT_TRUE(base.As<Listener>() == handle);
  const Action<int> late = Bind(listener.get(), &Listener::First);
  listener.reset();
  late(0);
  EXPECT_TRUE(handle == nullptr);
  EXPECT_FALSE(base);
  EXPECT_THROW(handle->First(0), NullHandleError);
}

TEST(Event, SubscriptionsAreToldApartByOwnerAndMethod) {
  Listener a, b;
  Event<int> event;
  event.Add(&a, &Listener::First);
  event.Add(&a, &Listener::Second);
  event.Add(&b, &Listener::First);
  event.AddUnique(&a, &Listener::First);
  event.Raise(0);
  event.Remove(&a, &Listener::First);
  event.Raise(0);
  EXPECT_EQ(a.heard, "212");
  EXPECT_EQ(b.heard, "11");
}

TEST(Event, SurvivesListenersThatThrowDestroyOwnersOrDestroyTheEvent) {
  auto doomed = std::make_unique<Listener>();
  auto event = std::make_unique<Event<int>>();
  Listener last;
  event->Add(&last, [&](int) {
    event->Add(&last, &Listener::Second);
    doomed.reset();
    event.reset();
    throw std::runtime_error("expected");
  });
  event->Add(doomed.get(), &Listener::First);
  event->Add(&last, &Listener::First);
  const int logged = Log::ExceptionCount();
  event->Raise(0);
  EXPECT_EQ(last.heard, "1");
  EXPECT_EQ(Log::ExceptionCount(), logged + 1);
}

}  // namespace
}  // namespace dotloom
