#include "device/device_texts.h"

#include <nlohmann/json.hpp>

#include "base/bytes.h"
#include "base/json.h"
#include "device/device.h"
#include "device/locale_tag.h"
#include "engine/assets/embedded_files.h"
#include "engine/scene/node.h"
#include "engine/ui/text.h"

namespace dotloom::DeviceTexts {
namespace {

constexpr char kTableFile[] = "device_texts.json";
constexpr char kEnglish[] = "en-US";

// Each language's phrases by key, as the game ships them; read once.
const Json& Table() {
  static const Json table = [] {
    const std::optional<Bytes> text = EmbeddedFiles::Source()->Read(kTableFile);
    const std::optional<Json> parsed = text ? TryParseJson(AsText(*text)) : std::nullopt;
    return parsed && parsed->is_object() ? *parsed : Json::object();
  }();
  return table;
}

std::vector<std::string> Languages() {
  std::vector<std::string> tags;
  for (const auto& [tag, phrases] : Table().items()) tags.push_back(tag);
  return tags;
}

std::optional<std::string> Lookup(std::string_view tag, std::string_view key) {
  const Json* phrases = FindMember(Table(), tag);
  const Json* phrase = phrases ? FindMember(*phrases, key) : nullptr;
  return phrase ? JsonAs<std::string>(*phrase) : std::nullopt;
}

}  // namespace

std::string Phrase(std::string_view systemLocale, std::string_view key) {
  static const std::vector<std::string> languages = Languages();
  if (auto phrase = Lookup(LocaleTag::ToSupported(systemLocale, languages), key)) return *std::move(phrase);
  if (auto phrase = Lookup(kEnglish, key)) return *std::move(phrase);
  return std::string(key);
}

std::string Phrase(const Device& device, std::string_view key) { return Phrase(device.Settings().systemLocale, key); }

void Apply(const Device& device, const Handle<Node>& node,
           std::initializer_list<std::pair<std::string_view, std::string_view>> pathsAndKeys) {
  for (const auto& [path, key] : pathsAndKeys) {
    const Handle<Node> target = node->Find(path);
    const Handle<Text> text = target ? target->GetComponent<Text>() : nullptr;
    if (!text) continue;
    text->SetShapesRightToLeft(true);
    text->SetText(Phrase(device, key));
  }
}

}  // namespace dotloom::DeviceTexts
