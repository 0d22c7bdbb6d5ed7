/*
 * Tests the holders that keep one object of a type: a component slot filled by registering or
 * making, and objects that last for one world, for the process or until their owner drops them.
 * World::Reset is the event that tells them apart, so most tests make an object, reset the world
 * and look at what is left. The globals made and told record constructions and reset hooks; a test
 * that reads one clears it first.
 */
#include "engine/scene/sole.h"

#include <gmock/gmock.h>

#include "support/world_fixture.h"

namespace dotloom {
namespace {

struct Keeper : Component {
  bool registered = false;
  void OnCreate() override { registered = Sole<Keeper>::Register(this); }
  // Also called by a Keeper that was refused, so Forget must leave a slot alone that holds another
  // one.
  void OnDestroy() override { Sole<Keeper>::Forget(this); }
};
DOTLOOM_COMPONENT(Keeper)

struct Newest : Component {
  void OnCreate() override { Sole<Newest>::Register(this, IfOneLives::Replace); }
  void OnDestroy() override { Sole<Newest>::Forget(this); }
};
DOTLOOM_COMPONENT(Newest)

using SoleTest = WorldTest;

TEST_F(SoleTest, OneComponentAnswersUntilItsNodeGoesAndASecondIsRefusedOrReplacesIt) {
  const Handle<Keeper> first = Node::Create("first")->AddComponent<Keeper>();
  const Handle<Keeper> second = Node::Create("second")->AddComponent<Keeper>();
  EXPECT_TRUE(first->registered);
  EXPECT_FALSE(second->registered);
  EXPECT_EQ(Sole<Keeper>::Get().Get(), first.Get());

  // The refused one going leaves the live one in place; the live one going empties the slot until another registers.
  second->GetNode()->DestroyNow();
  EXPECT_EQ(Sole<Keeper>::Get().Get(), first.Get());
  first->GetNode()->DestroyNow();
  EXPECT_FALSE(Sole<Keeper>::Get());
  EXPECT_TRUE(Node::Create("third")->AddComponent<Keeper>()->registered);

  const Handle<Newest> old = Node::Create("old")->AddComponent<Newest>();
  const Handle<Newest> newer = Node::Create("newer")->AddComponent<Newest>();
  EXPECT_EQ(Sole<Newest>::Get().Get(), newer.Get());
  // The replaced component still calls Forget as it goes, and must not empty the slot of its
  // successor.
  old->GetNode()->DestroyNow();
  EXPECT_EQ(Sole<Newest>::Get().Get(), newer.Get());
}

// Has no hooks and never registers itself, so its slot is filled by GetOrMake alone.
struct Made : Component {};
DOTLOOM_COMPONENT(Made)

TEST_F(SoleTest, AWorldResetEmptiesTheSlotsWithoutAHookAndTheNextUseMakesAFreshOne) {
  Node::Create("kept")->AddComponent<Keeper>();
  const Handle<Made> made = Sole<Made>::GetOrMake({.nodeName = "Made"});
  EXPECT_EQ(made->GetNode()->Name(), "Made");
  // The name counts only when an object is made; here the slot is full, and the first one comes
  // back.
  EXPECT_EQ(Sole<Made>::GetOrMake({.nodeName = "Other"}).Get(), made.Get());
  ASSERT_TRUE(Sole<Keeper>::Get());

  World::Reset();
  EXPECT_FALSE(Sole<Keeper>::Get());
  EXPECT_FALSE(Sole<Made>::Get());
  World::CreateScene("Test");
  EXPECT_TRUE(Sole<Made>::GetOrMake({.nodeName = "Made", .persistent = false}));

  // One already in the scene is taken rather than a second made.
  World::Reset();
  World::CreateScene("Test");
  const Handle<Made> placed = Node::Create("placed")->AddComponent<Made>();
  EXPECT_EQ(Sole<Made>::GetOrMake({.nodeName = "Made", .findFirst = true}).Get(), placed.Get());

  // One on an inactive node is passed over, unless the making says to include it.
  World::Reset();
  World::CreateScene("Test");
  const Handle<Made> asleep = Node::Create("asleep")->AddComponent<Made>();
  asleep->GetNode()->SetActive(false);
  const Handle<Made> fresh = Sole<Made>::GetOrMake({.nodeName = "Made", .findFirst = true});
  EXPECT_NE(fresh.Get(), asleep.Get());
  World::Reset();
  World::CreateScene("Test");
  const Handle<Made> sleeper = Node::Create("sleeper")->AddComponent<Made>();
  sleeper->GetNode()->SetActive(false);
  EXPECT_EQ(Sole<Made>::GetOrMake({.nodeName = "Made", .findFirst = true, .includeInactive = true}).Get(),
            sleeper.Get());
}

int made = 0;
struct Counter {
  // Counts constructions, which tells a fresh object from one that was kept.
  Counter() { ++made; }
  int count = 0;
};

std::vector<std::string> told;
struct Tally {
  int runs = 0;
  void OnWorldReset() {
    runs = 0;
    told.push_back("tally");
  }
};

Tally& TheTally() { return PerProcess<Tally, Outlives::Statics, Resets::WithWorld>(); }

// PerProcess refuses to compile a declared hook it would not call: these are the two facts it goes by.
struct HiddenHook {
 private:
  // Declared but private, so it cannot be called from outside: the case in which the two traits
  // differ.
  void OnWorldReset() {}
};
struct InheritedHook : Tally {};
struct MisspeltHook {
  void OnWorldRest() {}
};
static_assert(ResetsWithWorld<Tally> && sole::DeclaresHook<Tally>);
static_assert(ResetsWithWorld<InheritedHook> && sole::DeclaresHook<InheritedHook>);
static_assert(!ResetsWithWorld<HiddenHook> && sole::DeclaresHook<HiddenHook>);
// A misspelt name counts as no hook at all, the same as for a type without one.
static_assert(!ResetsWithWorld<MisspeltHook> && !sole::DeclaresHook<MisspeltHook> && !sole::DeclaresHook<Counter>);

TEST_F(SoleTest, PerWorldObjectsAreMadeAnewAfterAResetAndPerProcessOnesAreToldOfEachOne) {
  made = 0;
  PerWorld<Counter>().count = 5;
  EXPECT_EQ(&PerWorld<Counter>(), &PerWorld<Counter>());
  EXPECT_EQ(made, 1);

  told.clear();
  Tally& tally = TheTally();
  tally.runs = 3;
  // Hooks stay registered past a reset, as the second reset below shows, so these write to a
  // global and capture nothing.
  ResetWithWorld([] { told.push_back("first"); });
  ResetWithWorld([] { told.push_back("second"); });

  World::Reset();
  // Looks into the slot without filling it. Asked after PerWorld, it would find the new object.
  EXPECT_FALSE(OnePerWorld<Counter>());
  EXPECT_EQ(PerWorld<Counter>().count, 0);
  EXPECT_EQ(made, 2);

  EXPECT_EQ(&TheTally(), &tally);
  EXPECT_EQ(tally.runs, 0);
  // Hooks run in the order they registered: the object's on its first use, before the two below it.
  EXPECT_THAT(told, testing::ElementsAre("tally", "first", "second"));
  World::Reset();
  EXPECT_THAT(told, testing::ElementsAre("tally", "first", "second", "tally", "first", "second"));
}

TEST_F(SoleTest, AHeldObjectOutlivesEveryResetUntilItsOwnerDropsIt) {
  made = 0;
  Held<Counter>().count = 4;
  World::Reset();
  World::Reset();
  EXPECT_EQ(Held<Counter>().count, 4);
  EXPECT_EQ(made, 1);

  // OneHeld gives the owning pointer itself; once it is emptied, the next Held makes a second
  // object with its count at 0.
  OneHeld<Counter>().reset();
  EXPECT_EQ(Held<Counter>().count, 0);
  EXPECT_EQ(made, 2);
}

}  // namespace
}  // namespace dotloom
