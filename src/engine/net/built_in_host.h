// The default content host: the baked content tree, answered in process the way a static file server would.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "base/bytes.h"
#include "base/date_time.h"
#include "engine/net/http_message.h"

namespace dotloom::BuiltInHost {

// A reserved name, which no server on the network can have.
inline constexpr std::string_view kUrl = "https://content.dotloom.invalid/";

inline bool Serves(std::string_view url) { return url.starts_with(kUrl); }
// For an address that it serves.
HttpResponse Answer(const HttpRequest& request);

// Answers the file at `path` of the content tree as `rework` makes it over from the file's bytes and the time it last
// changed, which it may move on so that a client sees a new copy. It runs on the thread that asks, and a rework that
// throws answers a server error. An empty one answers the file as it lies again.
using Rework = std::function<void(Bytes& body, DateTime& modified)>;
void SetRework(const std::string& path, Rework rework);

}  // namespace dotloom::BuiltInHost
