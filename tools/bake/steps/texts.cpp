// Writes the text table of each locale, embedded and served, and lists what is still untranslated.
#include <fmt/format.h>

#include "bake/bake.h"
#include "bake/sources.h"
#include "bake/texts/text_tables.h"
#include "base/nrbf/nrbf.h"
#include "game/ui/localization/locales_helper.h"
#include "game/ui/localization/lockit_info.h"

namespace dotloom::bake {
namespace {

// The table's locale goes into the record twice, and the texts are copied into the map type that
// the record takes.
Bytes Encode(const TextTable& table) {
  TextsByName texts;
  for (const auto& [key, text] : table.texts) texts[key] = text;
  return Nrbf::Write(std::make_shared<OneLanguageLockitInfo>(table.locale, std::move(texts), table.locale));
}

}  // namespace

void PlanTexts(Bake& bake) {
  const auto folder = bake.source / "assets/texts";
  std::map<std::string, std::string> sources;
  for (const auto& file : ListSources(folder)) sources[file] = ReadSource(folder / file);

  // All tables are built before the loop runs, so a faulty source throws before this step adds an
  // output.
  for (const TextTable& table : BuildTextTables(sources)) {
    const std::string name = LocalesHelper::LockitFileName(table.locale);
    // Encoded once, so that the embedded and the served file are byte for byte the same.
    const Bytes bytes = Encode(table);
    bake.outputs.AddBytes("data/" + name, bytes);
    bake.outputs.AddBytes(fmt::format("content/{}{}", LocalesHelper::kServerFolder, name), bytes);
    // A gap is reported and does not stop the bake, since the table already holds the English
    // text.
    if (!table.gaps.empty()) fmt::print("{} takes from English: {}\n", table.locale, Join(table.gaps, " "));
  }
}

}  // namespace dotloom::bake
