#include "app/options.h"

#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>
#include <regex>

#include "base/files.h"

namespace dotloom {
namespace {

namespace fs = std::filesystem;

constexpr int kLargestSide = 8192;
constexpr int kHelpColumn = 24;

std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// "pt_BR.UTF-8" and "pt-BR" both give "pt-BR".
std::optional<std::string> ToLanguageTag(std::string text) {
  text.resize(std::min(text.size(), text.find_first_of(".@")));
  std::ranges::replace(text, '_', '-');
  if (!std::regex_match(text, std::regex("[A-Za-z]{2,3}(-[A-Za-z0-9]{2,8}){0,3}"))) return std::nullopt;
  return text;
}

std::string SystemLocale() {
  const std::string fallback = ApplicationSettings().locale;
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    if (!Variable(name).empty()) return ToLanguageTag(Variable(name)).value_or(fallback);
  }
  return fallback;
}

fs::path DefaultDataFolder() {
  if (const fs::path base = Variable("XDG_DATA_HOME"); base.is_absolute()) return base / "dotloom";
  if (const fs::path home = Variable("HOME"); !home.empty()) return home / ".local/share/dotloom";
  throw std::runtime_error("neither XDG_DATA_HOME nor HOME is set: name a data folder with --data-dir");
}

// Each reader throws std::invalid_argument with what it expected.

fs::path ReadFolder(const std::string& text) {
  if (text.empty()) throw std::invalid_argument("a folder");
  return fs::absolute(text);
}

std::string ReadHost(const std::string& text) {
  if (!std::regex_search(text, std::regex("^https?://[^/ ]"))) throw std::invalid_argument("an http or https address");
  return text;
}

fs::path ReadDeviceFile(const std::string& text) {
  const std::optional<Bytes> content = TryReadFile(text);
  if (!content) throw std::invalid_argument("a file that can be read");
  if (!nlohmann::json::parse(*content, nullptr, false).is_object()) throw std::invalid_argument("a JSON object");
  return fs::absolute(text);
}

Vec2i ReadSize(const std::string& text) {
  if (std::smatch parts; std::regex_match(text, parts, std::regex("([0-9]{1,5})x([0-9]{1,5})"))) {
    const Vec2i size(std::stoi(parts[1]), std::stoi(parts[2]));
    if (size == glm::clamp(size, Window::kSmallestSize, Vec2i(kLargestSide))) return size;
  }
  throw std::invalid_argument(
      fmt::format("a size from {0}x{1} to {2}x{2}", Window::kSmallestSize.x, Window::kSmallestSize.y, kLargestSide));
}

std::string ReadLocale(const std::string& text) {
  if (const std::optional<std::string> tag = ToLanguageTag(text)) return *tag;
  throw std::invalid_argument("a language tag such as pt-BR");
}

std::string ReadLink(const std::string& text) {
  if (!std::regex_search(text, std::regex("^[A-Za-z][A-Za-z0-9+.-]{0,63}:"))) {
    throw std::invalid_argument("a link such as zeraduv://...");
  }
  return text;
}

template <class Target, class Reader>
void AddValue(CLI::App& parser, const std::string& name, const char* kind, Target& target, Reader read,
              const char* help) {
  const auto store = [=, &target](const std::string& text) {
    try {
      target = read(text);
    } catch (const std::invalid_argument& expected) {
      throw std::runtime_error(fmt::format("{}: '{}' is not {}", name, text, expected.what()));
    }
  };
  parser.add_option_function<std::string>(name, store, help)->type_name(kind);
}

void AddOptions(CLI::App& parser, Options& options) {
  ApplicationSettings& settings = options.application;
  parser.set_help_flag("-h,--help", "Print this help and exit");
  parser.set_version_flag("--version", fmt::format("{} {}", Application::kName, Application::Version()),
                          "Print the version and exit");
  AddValue(parser, "--data-dir", "DIR", settings.dataFolder, ReadFolder,
           "Where saves and settings are kept\n(default: $XDG_DATA_HOME/dotloom)");
  AddValue(parser, "--cloud-dir", "DIR", settings.cloudFolder, ReadFolder,
           "Where cloud saves are kept; a synced folder links two\nmachines (default: cloud in the data folder)");
  AddValue(parser, "--content-host", "URL", settings.contentHost, ReadHost,
           "A web server to fetch pictures and events from\n(default: the content that comes with the game)");
  AddValue(parser, "--device", "FILE", settings.deviceFile, ReadDeviceFile,
           "JSON merged over the shipped device facts, remote\nconfiguration, A/B groups and advert fill");
  AddValue(parser, "--size", "WxH", options.window.size, ReadSize,
           "The window's size, such as 540x960; one wider than\n3:4 has bars at its sides");
  AddValue(parser, "--locale", "TAG", settings.locale, ReadLocale,
           "The device's language, such as pt-BR\n(default: from LC_ALL, LC_MESSAGES or LANG)");
  parser.add_flag("--offline", options.offline, "Behave like a device with no connection");
  parser.add_flag("--debug", settings.debug, "Switch on the debug tools and print the whole log");
  AddValue(parser, "LINK", "", settings.launchLink, ReadLink,
           "A zeraduv:// link to open. If the game is running on\nthis data folder, the link is handed to it");
}

}  // namespace

std::optional<Options> ParseOptions(const ProgramInfo& program, std::span<const char* const> arguments) {
  Options options;
  ApplicationSettings& settings = options.application;
  settings.locale = SystemLocale();

  CLI::App parser(program.description, program.name);
  parser.get_formatter()->column_width(kHelpColumn);
  AddOptions(parser, options);
  if (program.addOptions) program.addOptions(parser);
  try {
    parser.parse(std::vector<std::string>(arguments.rbegin(), arguments.rend()));
  } catch (const CLI::ParseError& error) {
    if (error.get_exit_code() != 0) throw std::runtime_error(fmt::format("{} (see --help)", error.what()));
    parser.exit(error);
    return std::nullopt;
  }

  if (settings.dataFolder.empty()) settings.dataFolder = DefaultDataFolder();
  if (settings.cloudFolder.empty()) settings.cloudFolder = settings.dataFolder / "cloud";
  return options;
}

}  // namespace dotloom
