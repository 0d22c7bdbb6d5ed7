// The default content host: the baked content tree, answered in process the way a static file server would.
#pragma once

#include <string_view>

#include "engine/net/http_message.h"

namespace dotloom::BuiltInHost {

// A reserved name, which no server on the network can have.
inline constexpr std::string_view kUrl = "https://content.dotloom.invalid/";

inline bool Serves(std::string_view url) { return url.starts_with(kUrl); }
// For an address that it serves.
HttpResponse Answer(const HttpRequest& request);

}  // namespace dotloom::BuiltInHost
