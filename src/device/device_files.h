// The device's own files in the data folder: identifiers, and the analytics and crash logs, which never leave the
// machine and are capped in size.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "base/bytes.h"
#include "base/json.h"

namespace dotloom::DeviceFiles {

inline constexpr size_t kLogCap = 1 << 20;  // Bytes; a full log moves to <name>.1, replacing the one before.
inline constexpr char kAnalyticsLog[] = "analytics.jsonl";
inline constexpr char kCrashLog[] = "crashes.jsonl";

std::filesystem::path Folder();
void Write(const std::string& name, const std::string& text);
// As Write, for a file that nobody waits for: on the thread of in-order writes, and only where the file holds other
// text.
void WriteInOrder(const std::string& name, std::string text);
// The file as the writes in order on their way leave it; none when it is missing.
std::optional<Bytes> Read(const std::string& name);
// One JSON line each.
void Append(const std::string& name, const Json& line);
inline void AppendAnalytics(const Json& line) { Append(kAnalyticsLog, line); }
inline void AppendCrash(const Json& line) { Append(kCrashLog, line); }
// {"event": id, "params": {...}} with the parameters in the order sent; a text that is no JSON is kept as a text.
Json AnalyticsEvent(const std::string& event, const std::optional<std::string>& parameters);

}  // namespace dotloom::DeviceFiles
