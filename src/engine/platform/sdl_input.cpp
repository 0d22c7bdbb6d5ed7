/*
 * Turns SDL events into the engine's raw input, one at a time and with no state between them.
 * TranslateInput picks the translator by event type, and positions go through the window's
 * geometry to become screen positions. An event that means nothing to the game gives an empty
 * result.
 */
#include "engine/platform/sdl_input.h"

#include <SDL.h>

namespace dotloom {
namespace {

using Translation = std::optional<RawInput::Any>;

constexpr std::pair<SDL_Keycode, Key> kKeys[] = {
    {SDLK_ESCAPE, Key::Back},   {SDLK_AC_BACK, Key::Back},
    {SDLK_RETURN, Key::Enter},  {SDLK_KP_ENTER, Key::Enter},
    {SDLK_TAB, Key::Tab},       {SDLK_BACKSPACE, Key::Backspace},
    {SDLK_DELETE, Key::Delete}, {SDLK_LEFT, Key::Left},
    {SDLK_RIGHT, Key::Right},   {SDLK_UP, Key::Up},
    {SDLK_DOWN, Key::Down},     {SDLK_HOME, Key::Home},
    {SDLK_END, Key::End},       {SDLK_a, Key::A},
    {SDLK_b, Key::B},           {SDLK_c, Key::C},
    {SDLK_v, Key::V},           {SDLK_x, Key::X},
    {SDLK_F1, Key::F1},
};

// The mouse is reported in whole points. Its middle is meant, or the top row would lie just outside the screen.
Vec2 MousePosition(int x, int y, const WindowGeometry& geometry) { return geometry.ToScreen(Vec2(x, y) + 0.5f); }

// Keys outside the table give nothing here; what they type arrives separately as SDL_TEXTINPUT. A
// listed letter can therefore yield two keystrokes, one with a key and one with text.
Translation FromKey(const SDL_KeyboardEvent& event) {
  const auto found = std::ranges::find(kKeys, event.keysym.sym, &std::pair<SDL_Keycode, Key>::first);
  if (found == std::end(kKeys)) return std::nullopt;
  return Keystroke{.key = found->second,
                   .shift = (event.keysym.mod & KMOD_SHIFT) != 0,
                   .control = (event.keysym.mod & KMOD_CTRL) != 0,
                   .repeat = event.repeat != 0};
}

Translation FromButton(const SDL_MouseButtonEvent& event, const WindowGeometry& geometry) {
  const bool down = event.type == SDL_MOUSEBUTTONDOWN;
  // The mouse's back button acts as the Back key when pressed. Its release falls through to the
  // next test and is ignored.
  if (event.button == SDL_BUTTON_X1 && down) return Keystroke{.key = Key::Back};
  if (event.button != SDL_BUTTON_LEFT && event.button != SDL_BUTTON_RIGHT) return std::nullopt;
  return RawInput::MouseButton{event.button == SDL_BUTTON_LEFT ? RawInput::Button::Left : RawInput::Button::Right, down,
                               MousePosition(event.x, event.y, geometry)};
}

// Only touch types above DIRECT are left out, which are the indirect ones; a device that SDL does
// not know has a lower value and passes.
Translation FromFinger(const SDL_TouchFingerEvent& event, RawInput::Step step, const WindowGeometry& geometry) {
  // A touchpad's fingers have no place on the screen; they already move the mouse.
  if (event.touchId != 0 && SDL_GetTouchDeviceType(event.touchId) > SDL_TOUCH_DEVICE_DIRECT) return std::nullopt;
  // SDL gives a finger's place as a fraction of the window, so it is first scaled to points: 0.5
  // in a window 800 points wide is 400. No half point is added, as the place is not rounded to
  // whole points.
  return RawInput::Finger{event.fingerId, step, geometry.ToScreen(Vec2(event.x, event.y) * Vec2(geometry.points))};
}

}  // namespace

Translation TranslateInput(const SDL_Event& event, const WindowGeometry& geometry) {
  switch (event.type) {
    case SDL_MOUSEMOTION: return RawInput::MouseMove{MousePosition(event.motion.x, event.motion.y, geometry)};
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: return FromButton(event.button, geometry);
    // The precise values keep the fractions of a notch that smooth wheels and touchpads send.
    case SDL_MOUSEWHEEL: return RawInput::Wheel{{event.wheel.preciseX, event.wheel.preciseY}};
    case SDL_FINGERDOWN: return FromFinger(event.tfinger, RawInput::Step::Down, geometry);
    case SDL_FINGERMOTION: return FromFinger(event.tfinger, RawInput::Step::Move, geometry);
    case SDL_FINGERUP: return FromFinger(event.tfinger, RawInput::Step::Up, geometry);
    case SDL_KEYDOWN: return FromKey(event.key);
    case SDL_TEXTINPUT: return Keystroke{.text = event.text.text};
    default: return std::nullopt;
  }
}

}  // namespace dotloom
