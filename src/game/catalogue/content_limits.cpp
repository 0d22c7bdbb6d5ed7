#include "game/catalogue/content_limits.h"

#include <algorithm>
#include <array>

#include "base/strings.h"
#include "engine/scene/sole.h"
#include "engine/scene/world.h"

namespace dotloom::ContentLimits {
namespace {

constexpr size_t kMegabyte = size_t{1} << 20;

// The largest files of the shipped content are near 0.1 MB for a catalogue or a picture and 0.2 MB for a bundle;
// the caps leave room for a catalogue of tens of thousands of pictures and for art many times finer.
constexpr std::array kLimits{
    ContentLimit{16 * kMegabyte, 120, false},  // List
    ContentLimit{4 * kMegabyte, 60, false},    // TextTable
    ContentLimit{8 * kMegabyte, 60, true},     // Picture
    ContentLimit{8 * kMegabyte, 60, true},     // Model
    ContentLimit{16 * kMegabyte, 120, false},  // Animation
    ContentLimit{32 * kMegabyte, 300, false},  // Bundle
};

// Endings of a server file's name, and their kinds. Anything else is a list, the smallest allowance but text's.
constexpr std::pair<std::string_view, ContentKind> kEndings[] = {
    {".png", ContentKind::Picture},   {".3d", ContentKind::Model},          {".gif", ContentKind::Animation},
    {".bin", ContentKind::TextTable}, {".gp", ContentKind::Bundle},         {"_gp", ContentKind::Bundle},
    {".zip", ContentKind::Bundle},    {".top_banner", ContentKind::Bundle}, {".balance", ContentKind::Bundle},
};

float deadlineScale = 1;

[[maybe_unused]] const bool kJoinedWorld = ResetWithWorld([] { deadlineScale = 1; });

}  // namespace

ContentKind KindOf(std::string_view path) {
  const std::string name = ToLowerAscii(path.substr(0, path.find_first_of("?#")));
  for (const auto& [ending, kind] : kEndings) {
    if (name.ends_with(ending)) return kind;
  }
  return ContentKind::List;
}

ContentLimit Of(ContentKind kind) {
  ContentLimit limit = kLimits.at(static_cast<size_t>(kind));
  limit.deadlineSeconds *= deadlineScale;
  return limit;
}

HttpRequest RequestFor(HttpMethod method, std::string url, float timeout) {
  const ContentLimit limit = Of(KindOf(url));
  float deadline = limit.deadlineSeconds;
  if (method == HttpMethod::Head) deadline = std::min(deadline, kHeadSeconds * deadlineScale);
  if (timeout > 0) deadline = std::min(deadline, timeout);
  return {.method = method,
          .url = std::move(url),
          .timeoutSeconds = deadline,
          .maxBytes = limit.maxBytes,
          .playerWaits = limit.playerWaits};
}

void ScaleDeadlinesForTest(float factor) { deadlineScale = factor; }

}  // namespace dotloom::ContentLimits
