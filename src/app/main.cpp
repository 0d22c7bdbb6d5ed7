#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include "app/app.h"
#include "engine/platform/stop_signals.h"
#include "engine/text/font_library.h"

namespace dotloom {
namespace {

void Play(std::span<const char* const> arguments) {
  const auto desktop = [](CLI::App& parser) {
    parser.footer(
        "What it uses of the desktop, when it is there: zenity to choose a photo, a V4L2 camera, notify-send for\n"
        "reminders, xdg-open and xdg-email for links and mail, ffmpeg for time-lapse videos. ./run.sh installs\n"
        "all but the camera and ffmpeg.");
  };
  const std::optional<Options> options =
      ParseOptions({"dotloom", "Dotloom, a colour-by-number game.", desktop}, arguments);
  if (!options) return;
  const ApplicationSettings& settings = options->application;
  std::optional<DataFolderLock> lock = DataFolderLock::TakeOrHandOver(settings.dataFolder, settings.launchLink);
  if (!lock) {
    fmt::print("Dotloom is already running{}.\n", settings.launchLink.empty() ? "" : ", and was given the link");
    return;
  }
  StopSignals::Install();
  ReadInstalledFontsAhead();  // While the window opens: the start screen's first text needs them.
  App app(*options, std::move(*lock));
  app.OpenFirstScene();
  app.Run();
}

}  // namespace
}  // namespace dotloom

int main(int count, const char* arguments[]) {
  try {
    dotloom::Play({arguments + 1, arguments + count});
    return EXIT_SUCCESS;
  } catch (const std::exception& error) {
    fmt::print(stderr, "dotloom: {}\n", error.what());
    return EXIT_FAILURE;
  }
}
