// The texts of the screens that the device draws itself, in the language the device is set to. The game's tables are
// the source; the bake writes the device's share of each into a plain table, since the device reads no game file.
#pragma once

#include <string>

#include "engine/scene/node.h"

namespace dotloom {

class Device;

namespace DeviceTexts {

// The text of `key` in the device's language, else in English, else the key itself.
std::string Get(const Device& device, const std::string& key);

}  // namespace DeviceTexts

// Puts that text into the node's text element, with `argument` in place of its "{0}". Right-to-left text is laid out
// there, and a paragraph (a text that wraps) set to the left starts from the right instead, as the language reads.
void SetDeviceText(const Device& device, const Handle<Node>& node, const std::string& key,
                   const std::string& argument = "");

namespace DeviceTexts {}  // namespace DeviceTexts
}  // namespace dotloom
