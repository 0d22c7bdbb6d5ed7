#include "bake/bake.h"

#include "bake/sources.h"

namespace dotloom::bake {
namespace {

constexpr void (*kSteps[])(Bake&) = {PlanAssets, PlanIcons,       PlanSamples, PlanPictures,      PlanModels,
                                     PlanLists,  PlanTexts,       PlanSounds,  PlanRecoveryLists, PlanBundles,
                                     PlanEvents, PlanThemedEvent, CheckTexts};

// Stands for everything that shapes all outputs: the bake's code and the art packages' versions. The program's own
// bytes would not do, as they change with every edit to the layers it links.
std::string ToolVersion(const std::filesystem::path& source) {
  std::string version = ReadSource(source / "package-lock.json");
  for (const auto& file : ListSources(source / "tools/bake")) version += ReadSource(source / "tools/bake" / file);
  return version;
}

}  // namespace

Outputs::Report RunBake(const std::filesystem::path& source, const std::filesystem::path& output,
                        std::chrono::sys_days today) {
  const auto packages = source / "node_modules/@iconify-json";
  Bake bake{.source = source,
            .today = today,
            .outputs = Outputs(output, ToolVersion(source)),
            .icons = IconSet(packages / "ph/icons.json"),
            .subjects = IconSet(packages / "fluent-emoji-flat/icons.json")};
  for (const auto step : kSteps) step(bake);
  return bake.outputs.Update();
}

}  // namespace dotloom::bake
