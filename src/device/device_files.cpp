#include "device/device_files.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "base/clock.h"
#include "base/files.h"
#include "base/log.h"
#include "engine/platform/application.h"

namespace dotloom::DeviceFiles {

std::filesystem::path Folder() { return Application::DataFolder() / "device"; }

void Write(const std::string& name, const std::string& text) {
  Guard(
      [&] {
        std::filesystem::create_directories(Folder());
        WriteFileAtomically(Folder() / name, text);
      },
      "the device's files");
}

void Append(const std::string& name, const Json& line) {
  Guard(
      [&] {
        std::filesystem::create_directories(Folder());
        const std::filesystem::path file = Folder() / name;
        std::error_code error;
        if (std::filesystem::file_size(file, error) >= kLogCap && !error) {
          std::filesystem::rename(file, file.string() + ".1");
        }
        std::ofstream out(file, std::ios::app | std::ios::binary);
        out << ToJsonText(line) << '\n';
      },
      "the device's logs");
}

Json AnalyticsEvent(const std::string& event, const std::optional<std::string>& parameters) {
  Json line{{"time", Clock::UtcNow().ToUnixSeconds()}, {"event", event}};
  if (parameters) line["params"] = TryParseJson(*parameters).value_or(Json(*parameters));
  return line;
}

}  // namespace dotloom::DeviceFiles
