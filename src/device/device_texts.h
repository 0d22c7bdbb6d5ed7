// The device's own words. The adverts and the store's rating dialog that the device draws speak the phone's
// language, as a real phone's would, whatever language the game itself is set to.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "base/object.h"

namespace dotloom {

class Device;
class Node;

namespace DeviceTexts {

// The phrase for a key in the language of a system locale such as "de_AT.UTF-8" or "pt-PT": that language's own,
// else English. An unknown key answers itself.
std::string Phrase(std::string_view systemLocale, std::string_view key);
// The phrase in the language the device is set to.
std::string Phrase(const Device& device, std::string_view key);

// Puts phrases into the texts at paths under a node. They are in reading order, so right-to-left ones are laid out
// by the text itself.
void Apply(const Device& device, const Handle<Node>& node,
           std::initializer_list<std::pair<std::string_view, std::string_view>> pathsAndKeys);

}  // namespace DeviceTexts
}  // namespace dotloom
