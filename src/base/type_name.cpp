#include "base/type_name.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace dotloom {

std::string Demangle(std::string_view name) {
  constexpr std::string_view kNamespace = "dotloom::";
  std::string text(name);
  const std::unique_ptr<char, decltype(&std::free)> readable(
      abi::__cxa_demangle(text.c_str(), nullptr, nullptr, nullptr), &std::free);
  if (readable) text = readable.get();
  return text.starts_with(kNamespace) ? text.substr(kNamespace.size()) : text;
}

}  // namespace dotloom
