/*
 * Wraps the icon bodies of a JSON package into whole SVG documents, all at the first request, and
 * answers later ones from memory.
 */
#include "bake/art/icon_set.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "bake/sources.h"

namespace dotloom::bake {

const std::string& IconSet::Svg(const std::string& name) const {
  // Held through the load and the lookup, so two first callers cannot both fill the map.
  const std::lock_guard lock(m_mutex);
  if (m_documents.empty()) Load();
  const auto found = m_documents.find(name);
  if (found == m_documents.end()) throw std::runtime_error(fmt::format("no drawing is named \"{}\"", name));
  return found->second;
}

void IconSet::Load() const {
  const auto set = nlohmann::json::parse(ReadSource(m_file));
  const int width = set.at("width");
  const int height = set.at("height");
  for (const auto& [name, icon] : set.at("icons").items()) {
    // An icon's own size wins over the set's: width 32 in a 24 by 24 set gives "0 0 32 24".
    m_documents[name] = fmt::format(R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 {} {}">{}</svg>)",
                                    icon.value("width", width), icon.value("height", height),
                                    icon.at("body").get_ref<const std::string&>());
  }
}

}  // namespace dotloom::bake
