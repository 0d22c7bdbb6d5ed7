#include "device/device_texts.h"

#include <mutex>

#include "base/json.h"
#include "base/log.h"
#include "device/locale_tag.h"
#include "engine/assets/embedded_files.h"
#include "engine/scene/node.h"
#include "engine/text/arabic_shaper.h"
#include "engine/ui/text.h"

namespace dotloom::DeviceTexts {
namespace {

constexpr char kFile[] = "device_texts.json";
// English is written as the game's English tables write it: American, and British where the system asks for it. The
// texts are keyed by their British spelling, so the American table holds only the texts that America writes otherwise.
constexpr char kEnglish[] = "en-US";
constexpr char kBritish[] = "en-GB";

// Language tag to its table; read once, since the shipped files do not change while the program runs.
const Json& Tables() {
  static const Json tables = [] {
    const std::optional<Bytes> text = EmbeddedFiles::Source()->Read(kFile);
    std::optional<Json> parsed = text ? TryParseJson(AsText(*text)) : std::nullopt;
    if (!parsed || !parsed->is_object()) {
      Log::Error(std::string("The device's texts are missing or unreadable: ") + kFile);
      return Json::object();
    }
    return *parsed;
  }();
  return tables;
}

const Json* TableOf(std::string_view systemLocale) {
  const Json& tables = Tables();
  std::vector<std::string> tags = {kBritish};
  for (const auto& [tag, table] : tables.items()) tags.push_back(tag);
  if (!tables.contains(kEnglish)) tags.push_back(kEnglish);
  const std::string tag = LocaleTag::ToSupported(systemLocale, tags);
  const auto table = tables.find(tag);
  return table == tables.end() || !table->is_object() ? nullptr : &*table;
}

}  // namespace

std::string Translate(std::string_view english, std::string_view systemLocale) {
  const Json* table = TableOf(systemLocale);
  if (!table) return std::string(english);
  const auto text = table->find(english);
  return text == table->end() || !text->is_string() ? std::string(english) : text->get<std::string>();
}

void TranslateAll(const Handle<Node>& root, std::string_view systemLocale) {
  if (!root) return;
  for (const Handle<Text>& text : root->GetComponentsInChildren<Text>(/*includeInactive=*/true)) {
    text->SetShapesRightToLeft(true);  // Also for an empty one, which the device fills in later.
    if (text->GetText().empty()) continue;
    text->SetText(Translate(text->GetText(), systemLocale));
    // A paragraph set to the left starts from the right in a language that reads so; single lines keep their place.
    if (text->Settings().wrap && HasRightToLeft(text->GetText())) {
      text->SetAlignment(FromTheRight(text->Settings().alignment));
    }
  }
}

}  // namespace dotloom::DeviceTexts
