#include "device/device_texts.h"

#include <fmt/format.h>

#include <map>
#include <nlohmann/json.hpp>

#include "base/json.h"
#include "base/log.h"
#include "base/strings.h"
#include "device/device.h"
#include "device/locale_tag.h"
#include "engine/assets/embedded_files.h"
#include "engine/text/arabic_shaper.h"
#include "engine/ui/text.h"

namespace dotloom {
namespace DeviceTexts {
namespace {

constexpr char kEnglish[] = "en-US";

using Table = std::map<std::string, std::string, std::less<>>;

Table Load(const std::string& tag) {
  Table table;
  const std::optional<Bytes> bytes = EmbeddedFiles::Source()->Read(fmt::format("device_texts/{}.json", tag));
  if (!bytes) return table;
  try {
    const Json texts = ParseJson(std::string(bytes->begin(), bytes->end()));
    for (const auto& [key, text] : texts.items()) {
      if (text.is_string()) table[key] = text.get<std::string>();
    }
  } catch (const std::exception& error) {
    Log::Warning(fmt::format("the device's texts for {} do not read: {}", tag, error.what()));
  }
  return table;
}

const Table& TableOf(const std::string& tag) {
  static std::map<std::string, Table, std::less<>> tables;
  auto found = tables.find(tag);
  if (found == tables.end()) found = tables.emplace(tag, Load(tag)).first;
  return found->second;
}

TextAlignment FromTheRight(TextAlignment alignment) {
  switch (alignment) {
    case TextAlignment::TopLeft: return TextAlignment::TopRight;
    case TextAlignment::Left: return TextAlignment::Right;
    case TextAlignment::BottomLeft: return TextAlignment::BottomRight;
    default: return alignment;
  }
}

}  // namespace

std::string Get(const Device& device, const std::string& key) {
  const std::string tag = LocaleTag::ToSupported(device.Settings().systemLocale, LocaleTag::Supported());
  for (const std::string& from : {tag, std::string(kEnglish)}) {
    const Table& table = TableOf(from);
    if (const auto text = table.find(key); text != table.end()) return text->second;
  }
  return key;
}

}  // namespace DeviceTexts

void SetDeviceText(const Device& device, const Handle<Node>& node, const std::string& key,
                   const std::string& argument) {
  const Handle<Text> element = node->GetComponent<Text>();
  std::string text = ReplaceAll(DeviceTexts::Get(device, key), "{0}", argument);
  const bool rightToLeft = HasRightToLeft(text);
  element->SetShapesRightToLeft(true);
  if (rightToLeft && element->Settings().wrap) {
    element->SetAlignment(DeviceTexts::FromTheRight(element->Settings().alignment));
  }
  element->SetText(std::move(text));
}

}  // namespace dotloom
