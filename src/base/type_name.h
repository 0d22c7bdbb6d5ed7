// Readable names of C++ types, for logs and for nodes that are named after their component.
#pragma once

#include <string>
#include <string_view>
#include <typeinfo>

namespace dotloom {

// A compiler's type name made readable, without our namespace. Any other text comes back as it is.
std::string Demangle(std::string_view name);

inline std::string TypeName(const std::type_info& type) { return Demangle(type.name()); }

// The type's full name, namespace and all, as a node named after its component carries it.
std::string FullTypeName(const std::type_info& type);

}  // namespace dotloom
