/*
 * Turns members of one JSON object into text, and throws JsonError for what does not fit. Only a
 * reference to the object is kept, so it must outlive the JsonEntry.
 */
#include "game/catalogue/records/json_entry.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

namespace dotloom {

JsonEntry::JsonEntry(const Json& object) : m_object(object) {
  if (!object.is_object()) throw JsonError("An entry of the list is not an object");
}

bool JsonEntry::Has(std::string_view key) const { return m_object.contains(key); }

void JsonEntry::Require(std::string_view key) const {
  if (!Has(key)) Fail(key, "is missing");
}

std::optional<std::string> JsonEntry::Text(std::string_view key) const {
  if (!FindMember(m_object, key)) return std::nullopt;
  return RequiredText(key);
}

std::optional<std::string> JsonEntry::TextForm(std::string_view key) const {
  const Json* value = FindMember(m_object, key);
  // A bare 7 and a quoted "7" both give 7; an array or object goes on to Text, which throws.
  if (value && (value->is_number() || value->is_boolean())) return ToJsonText(*value);
  return Text(key);
}

void JsonEntry::Fail(std::string_view key, std::string_view fault) {
  throw JsonError(fmt::format("The member \"{}\" {}", key, fault));
}

}  // namespace dotloom
