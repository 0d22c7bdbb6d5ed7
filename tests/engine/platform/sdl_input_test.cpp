/*
 * Translates SDL events made by hand and checks where they land on the screen.
 */
#include "engine/platform/sdl_input.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace dotloom {
namespace {

TEST(SdlInputTest, MapsPointsOfADenseLetterboxedWindowOntoTheScreen) {
  const WindowGeometry geometry{.points = {1000, 400}, .pixels = {2000, 800}};
  ASSERT_EQ(geometry.ScreenSize(), Vec2i(600, 800));

  // Point 350 is pixel 700, where the 600-wide screen starts. The click counts at its point's
  // centre, one pixel further in and down, so y is 800 - 1.
  const SDL_Event click{.button = {.type = SDL_MOUSEBUTTONDOWN, .button = SDL_BUTTON_RIGHT, .x = 350, .y = 0}};
  const auto button = std::get<RawInput::MouseButton>(TranslateInput(click, geometry).value());
  EXPECT_EQ(button.button, RawInput::Button::Right);
  EXPECT_EQ(button.position, Vec2(1, 799));
  EXPECT_EQ(geometry.ToWindow(button.position), Vec2(350.5f, 0.5f));

  const SDL_Event touch{.tfinger = {.type = SDL_FINGERDOWN, .x = 0.5f, .y = 0.75f}};
  EXPECT_EQ(std::get<RawInput::Finger>(TranslateInput(touch, geometry).value()).position, Vec2(300, 200));
}

}  // namespace
}  // namespace dotloom
