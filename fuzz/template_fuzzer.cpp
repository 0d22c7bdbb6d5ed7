// A content bundle is an untrusted zip of templates, and a template is XML that builds nodes from the game's
// components. Any bytes must be refused (a bundle that does not open, or an exception from the template) or build
// nodes that live through a frame and go again.
#include "engine/assets/bundle.h"
#include "engine/scene/node.h"
#include "engine/scene/templates.h"
#include "game_setup.h"

namespace dotloom {
namespace {

constexpr BundleLimits kBundleLimits{.entries = 64, .fileBytes = 64 << 10, .totalBytes = 256 << 10};

constexpr std::string_view kSampleTemplate = R"(<Node name="banner" anchor="stretch" size="0 400">
  <Param name="label" default="banner_more"/>
  <Image color="$accent" style="card"/>
  <Node name="body" anchor="stretch" inset="40 20" slot="true"/>
  <Include template="ui/button" name="open" anchor="bottom" pos="0 40" label="{label}">
    <Override node="label" active="false"/>
  </Include>
  <Node name="title" anchor="top" size="600 80"><Text style="heading" text="#banner_more"/></Node>
</Node>)";

void Build(const Template& prefab) {
  try {
    prefab.Instantiate();
  } catch (const std::exception&) {
    return;
  }
  World::Step();
}

// Whatever a template built, and whatever its components made, goes before the next input.
void Clear() {
  for (const Handle<Node>& root : World::Roots()) {
    if (root) root->DestroyNow();
  }
  World::Step();
}

void BuildText(std::string_view xml, const std::shared_ptr<const AssetSource>& bundle) {
  try {
    Build(Template::Parse(xml, bundle));
  } catch (const std::exception&) {
  }
}

void BuildBundle(ByteView zip) {
  const auto bundle = Bundle::FromBytes(zip, kBundleLimits);
  if (!bundle) return;
  for (const std::string& name : bundle->TemplateNames()) {
    try {
      Build(Template::Load(name, bundle));
    } catch (const std::exception&) {
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzSetup::Game();
  const ByteView input(data, size);
  BuildBundle(input);
  BuildText(AsText(input), nullptr);
  BuildText(AsText(FuzzSetup::Edited(ToBytes(kSampleTemplate), input)), nullptr);
  Clear();
  return 0;
}

}  // namespace dotloom
