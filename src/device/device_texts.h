// The device's own words, in the system's language, as a phone's own services would show them: the help centre, the
// privacy pages, the adverts and the store's rate dialog. They come from data/device_texts.json, a table for each
// language from the British English text to its translation. British English, and a text that a language lacks, stay
// as written; the American table holds only what America spells otherwise.
#pragma once

#include <string>
#include <string_view>

#include "base/object.h"

namespace dotloom {

class Node;

namespace DeviceTexts {

// `english` in the language that `systemLocale` ("de_AT.UTF-8", "de-AT", "de", ...) names.
std::string Translate(std::string_view english, std::string_view systemLocale);
// Translates every text under `root`, inactive ones too, and lets right-to-left writing wrap from the right.
void TranslateAll(const Handle<Node>& root, std::string_view systemLocale);

}  // namespace DeviceTexts
}  // namespace dotloom
