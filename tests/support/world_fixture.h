// A fresh world with one scene for each test, which fails when an exception reaches the frame loop unannounced.
#pragma once

#include <gtest/gtest.h>

#include "engine/scene/templates.h"
#include "engine/scene/world.h"

namespace dotloom {

class WorldTest : public testing::Test {
 protected:
  WorldTest() { World::CreateScene("Test"); }
  ~WorldTest() override {
    World::Reset();
    EXPECT_EQ(Log::ExceptionCount(), m_expectedExceptions) << "unhandled exceptions";
  }

  static void StepFrames(int count = 1) {
    for (int i = 0; i < count; ++i) World::Step();
  }
  static void StepSeconds(float seconds) { StepFrames(RoundToInt(seconds * Time::kFramesPerSecond)); }
  static Handle<Node> Build(std::string_view xml, Handle<Node> parent = nullptr) {
    return Template::Parse(xml).Instantiate(std::move(parent));
  }
  void ExpectExceptions(int count) { m_expectedExceptions += count; }

 private:
  int m_expectedExceptions = Log::ExceptionCount();
};

}  // namespace dotloom
