/*
 * Holds the list of filter textures, answers lookups by filter id and derives a filter's text key
 * from its texture's name. The main object's manager is preferred over the registered one.
 */
#include "game/winscreen/filter_manager.h"

#include "engine/render/render_assets.h"
#include "engine/render/texture.h"
#include "engine/scene/fields.h"
#include "engine/scene/sole.h"
#include "game/core/main_manager.h"

namespace dotloom {

DOTLOOM_COMPONENT(FilterManager)

Handle<FilterManager> FilterManager::Instance() {
  const Handle<MainManager> main = MainManager::Instance();
  const Handle<FilterManager> own = main ? main->GetFilterManager() : nullptr;
  return own ? own : Sole<FilterManager>::Get();
}

void FilterManager::OnCreate() { Sole<FilterManager>::Register(this, IfOneLives::Replace); }

void FilterManager::OnDestroy() { Sole<FilterManager>::Forget(this); }

// Drops the folders first, so that a dot in a folder name is not taken for the extension's, then
// cuts at the last dot: "a/b.c/warm.soft.png" gives "warm.soft".
std::string FilterManager::NameKey(const Texture& filter) {
  const std::string& name = filter.Name();
  const size_t slash = name.find_last_of('/');
  std::string key = slash == std::string::npos ? name : name.substr(slash + 1);
  const size_t dot = key.find_last_of('.');
  if (dot != std::string::npos) key.resize(dot);
  return key;
}

void FilterManager::Describe(Fields& fields) { fields("filters", m_filters); }

}  // namespace dotloom
