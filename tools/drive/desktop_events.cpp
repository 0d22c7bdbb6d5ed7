/*
 * Builds SDL events by hand and puts them in SDL's queue through Push. They take effect only when
 * the queue is next pumped, so a caller has to run a frame or pump afterwards.
 */
#include "drive/desktop_events.h"

#include <SDL.h>

#include "drive/drive_error.h"

namespace dotloom::DesktopEvents {
namespace {

void Push(SDL_Event event) {
  // SDL answers 0 for an event that a filter dropped and a negative number for an error; both
  // count as failure.
  if (SDL_PushEvent(&event) != 1) throw DriveError("the window took no event: {}", SDL_GetError());
}

// In UTF-8 the later bytes of a character have the form 10xxxxxx: é is C3 A9, and A9 & C0 is 80.
bool ContinuesCharacter(char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

void MouseMove(Vec2 point) {
  Push({.motion = {.type = SDL_MOUSEMOTION, .x = FloorToInt(point.x), .y = FloorToInt(point.y)}});
}

void MouseButton(Vec2 point, bool down) {
  Push({.button = {.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP,
                   .button = SDL_BUTTON_LEFT,
                   .x = FloorToInt(point.x),
                   .y = FloorToInt(point.y)}});
}

void Wheel(float notches) { Push({.wheel = {.type = SDL_MOUSEWHEEL, .preciseY = notches}}); }

void Finger(int id, RawInput::Step step, Vec2 share) {
  using enum RawInput::Step;
  const Uint32 type = step == Down ? SDL_FINGERDOWN : step == Up ? SDL_FINGERUP : SDL_FINGERMOTION;
  Push({.tfinger = {.type = type, .fingerId = id, .x = share.x, .y = share.y}});
}

void Escape() { Push({.key = {.type = SDL_KEYDOWN, .keysym = {.sym = SDLK_ESCAPE}}}); }

void HelpKey() { Push({.key = {.type = SDL_KEYDOWN, .keysym = {.sym = SDLK_F1}}}); }

void Type(std::string_view text) {
  while (!text.empty()) {
    // Each character gets an event of its own with its bytes kept together. The limit below leaves
    // the array's last byte zero, as the end of the text.
    SDL_Event event{.text = {.type = SDL_TEXTINPUT}};
    size_t length = 1;
    while (length < std::min(text.size(), sizeof event.text.text - 1) && ContinuesCharacter(text[length])) ++length;
    text.remove_prefix(text.copy(event.text.text, length));
    Push(event);
  }
}

void SetMinimized(bool minimized) {
  const Uint8 change = minimized ? SDL_WINDOWEVENT_MINIMIZED : SDL_WINDOWEVENT_RESTORED;
  Push({.window = {.type = SDL_WINDOWEVENT, .event = change}});
}

}  // namespace dotloom::DesktopEvents
