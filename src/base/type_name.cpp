/*
 * Readable gets its text from the C++ ABI's demangler; Demangle then drops a leading project
 * namespace, and FullTypeName keeps it.
 */
#include "base/type_name.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace dotloom {

namespace {

std::string Readable(std::string_view name) {
  std::string text(name);
  // The demangler allocates with malloc, hence free as deleter, and gives null for text it cannot
  // parse.
  const std::unique_ptr<char, decltype(&std::free)> readable(
      abi::__cxa_demangle(text.c_str(), nullptr, nullptr, nullptr), &std::free);
  return readable ? std::string(readable.get()) : text;
}

}  // namespace

std::string Demangle(std::string_view name) {
  constexpr std::string_view kNamespace = "dotloom::";
  std::string text = Readable(name);
  return text.starts_with(kNamespace) ? text.substr(kNamespace.size()) : text;
}

std::string FullTypeName(const std::type_info& type) { return Readable(type.name()); }

}  // namespace dotloom
