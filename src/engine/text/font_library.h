// Finds the installed face that draws a character. A file is opened when a text first needs it. Main thread only.
#pragma once

#include "engine/text/font.h"
#include "engine/text/font_face.h"

namespace dotloom {

// Null when no installed font has the character.
const FontFace* FindFontFace(char32_t character, Font font);

// Starts reading the list of installed fonts and their configuration on a worker, so that the first text, which
// needs it, need not read it itself; the first FindFontFace waits for it. Does nothing once a text has been found.
void ReadInstalledFontsAhead();

}  // namespace dotloom
