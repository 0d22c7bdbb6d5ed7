// What a download of each kind of server file may cost: how large it may be, and how long its whole transfer may
// take. A server that answers more, or slower, costs the player a failed request and nothing else.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/net/http_message.h"

namespace dotloom {

enum class ContentKind { List, TextTable, Picture, Model, Animation, Bundle };

struct ContentLimit {
  size_t maxBytes = 0;
  float deadlineSeconds = 0;
  bool playerWaits = false;  // A screen waits for it: a picture or a model that is being opened or shown.
};

namespace ContentLimits {

// Seconds for the whole of a HEAD, whatever the file.
inline constexpr float kHeadSeconds = 20;

// By the name that a server path or address ends in.
ContentKind KindOf(std::string_view path);
ContentLimit Of(ContentKind kind);

// A request for a file of the content server, with its kind's cap and its kind's deadline, or `timeout` when that
// is shorter (0 sets none of its own).
HttpRequest RequestFor(HttpMethod method, std::string url, float timeout = 0);

// Tests shorten every deadline by this factor; World::Reset sets 1 again.
void ScaleDeadlinesForTest(float factor);

}  // namespace ContentLimits
}  // namespace dotloom
