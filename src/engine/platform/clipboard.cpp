/*
 * Passes text to and from SDL's clipboard while its video part is running, and otherwise uses a
 * copy kept in the process.
 */
#include "engine/platform/clipboard.h"

#include <SDL.h>

#include <memory>

namespace dotloom::Clipboard {
namespace {

std::string g_privateText;

}  // namespace

std::string Text() {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return g_privateText;
  const std::unique_ptr<char, decltype(&SDL_free)> text(SDL_GetClipboardText(), SDL_free);
  return text ? text.get() : "";
}

void SetText(const std::string& text) {
  // Kept in both cases, so the text remains readable after video shuts down.
  g_privateText = text;
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_SetClipboardText(text.c_str());
}

}  // namespace dotloom::Clipboard
