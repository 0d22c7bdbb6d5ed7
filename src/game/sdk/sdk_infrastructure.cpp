/*
 * Gives the SDK modules their shared services: log text gathered per level, JSON and preferences
 * that store values as text, a host for long-lived routines, and contexts that find objects by
 * type. The project context is a single persistent component that follows the current scene's
 * context. A lookup asks the scene's container first and then the project's own. Scene contexts
 * announce their creation and end to the project context if there is one, and each fills its
 * container once.
 */
#include "game/sdk/sdk_infrastructure.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "base/strings.h"
#include "engine/assets/preferences.h"
#include "engine/scene/node.h"
#include "engine/scene/sole.h"
#include "engine/scene/world.h"

namespace dotloom {

// ---- Logging

bool TLog::IsLog(const std::string&) { return false; }

TLogAttribute::TLogAttribute(std::string tag, std::vector<std::string> more) : Tags{std::move(tag)} {
  Tags.insert(Tags.end(), more.begin(), more.end());
}

void StringBuilderLog::Log(const std::string& message, LogType level) {
  // The level's enum value is the index of its buffer; at() throws for one out of range.
  m_buffers.at(static_cast<size_t>(level)) += message + "\n";
}

std::string StringBuilderLog::GetLog(LogType level) const {
  const auto index = static_cast<size_t>(level);
  if (index >= m_buffers.size()) throw std::out_of_range("logType");
  return m_buffers[index];
}

std::string StringBuilderLog::GetLog() const {
  std::string text;
  // Text is grouped by level in this fixed order, so messages of different levels lose their order
  // in time.
  for (const LogType level : {LogType::Exception, LogType::Error, LogType::Assert, LogType::Warning, LogType::Log}) {
    text += GetLog(level);
  }
  return text;
}

// ---- JSON and preferences

std::string OrrinJsonProvider::ToJsonText(const Json& object) { return dotloom::ToJsonText(object); }

Json OrrinJsonProvider::FromJsonText(const std::string& text) { return ParseJson(text); }

PlayerPrefsDataProvider::PlayerPrefsDataProvider(std::shared_ptr<IJsonProvider> jsonProvider)
    : m_jsonProvider(std::move(jsonProvider)) {
  // Tests the member, since the argument has been moved from and is empty by now.
  if (!m_jsonProvider) throw std::invalid_argument("jsonProvider");
}

bool PlayerPrefsDataProvider::HasKey(const std::string& key) const { return Preferences::HasKey(key); }
void PlayerPrefsDataProvider::Store(const std::string& key, const std::string& text) {
  Preferences::SetString(key, text);
}
std::string PlayerPrefsDataProvider::Read(const std::string& key) { return Preferences::GetString(key, ""); }

std::string PlayerPrefsDataProvider::ToInvariantText(int value) { return std::to_string(value); }
std::string PlayerPrefsDataProvider::ToInvariantText(int64_t value) { return std::to_string(value); }
// The shortest text that reads back as the same number.
std::string PlayerPrefsDataProvider::ToInvariantText(float value) { return fmt::format("{}", value); }
std::string PlayerPrefsDataProvider::ToInvariantText(double value) { return fmt::format("{}", value); }

namespace {
// Blanks around the number are allowed, so " 42 " reads as 42. Unreadable text throws and is
// quoted untrimmed in the message.
template <class T>
T ParseOrThrow(const std::string& text) {
  const std::optional<T> value = ParseNumber<T>(Trim(text));
  if (!value) throw std::invalid_argument("\"" + text + "\" is not a number of the kind asked for");
  return *value;
}
}  // namespace

template <>
bool PlayerPrefsDataProvider::FromInvariantText<bool>(const std::string& text) {
  // Letter case and outer blanks do not matter, but only the two words count: "1" and "0" throw.
  const std::string lower = ToLowerAscii(Trim(text));
  if (lower == "true") return true;
  if (lower == "false") return false;
  throw std::invalid_argument("\"" + text + "\" is not a flag");
}
template <>
int PlayerPrefsDataProvider::FromInvariantText<int>(const std::string& text) {
  return ParseOrThrow<int>(text);
}
template <>
int64_t PlayerPrefsDataProvider::FromInvariantText<int64_t>(const std::string& text) {
  return ParseOrThrow<int64_t>(text);
}
template <>
float PlayerPrefsDataProvider::FromInvariantText<float>(const std::string& text) {
  return ParseOrThrow<float>(text);
}
template <>
double PlayerPrefsDataProvider::FromInvariantText<double>(const std::string& text) {
  return ParseOrThrow<double>(text);
}
template <>
std::string PlayerPrefsDataProvider::FromInvariantText<std::string>(const std::string& text) {
  // Returned as it is, without the trimming that numbers and flags get.
  return text;
}

// ---- Routines that outlive scenes

Routine OrrinRoutineHost::Start(Task<> task) {
  // The task starts on the one shared host, found in the scene or made when absent, and not on a
  // component of the caller.
  const Handle<OrrinRoutineHost> host =
      Sole<OrrinRoutineHost>::GetOrMake({.nodeName = kObjectName, .findFirst = true, .includeInactive = true});
  return host->StartRoutine(std::move(task));
}

DOTLOOM_COMPONENT(OrrinRoutineHost)

// ---- Contexts

void ContextContainer::BindAs(std::type_index type, std::shared_ptr<void> object) {
  // emplace leaves an existing entry alone, so a second object for a type throws and the first
  // stays bound. The pointer is stored without its type, so a reader must cast it back to the type
  // it was bound under.
  if (!managers.emplace(type, std::move(object)).second) {
    throw std::logic_error(std::string("A context has an object of this type already: ") + type.name());
  }
}

std::shared_ptr<void> ContextContainer::Find(std::type_index type) const {
  const auto found = managers.find(type);
  return found == managers.end() ? nullptr : found->second;
}

void SceneContext::EnsureInitialized() {
  // The flag is set before the container is filled, so a lookup made from within InitContainer
  // comes back here and returns at once instead of recursing.
  if (std::exchange(isInitialized, true)) return;
  InitContainer();
}

void SceneContext::OnCreate() {
  // Without a project context nothing is made here; once one is created, it searches for scene
  // contexts itself.
  if (ProjectContext::IsProjectContext()) ProjectContext::Instance()->SearchScene();
}

void SceneContext::OnDestroy() {
  // The check keeps a scene's teardown from making a new project context through Instance().
  if (ProjectContext::IsProjectContext()) ProjectContext::Instance()->ForgetSceneContext(this);
}

Handle<ProjectContext> ProjectContext::Instance() {
  return Sole<ProjectContext>::GetOrMake({.nodeName = kObjectName, .findFirst = true, .includeInactive = true});
}

bool ProjectContext::IsProjectContext() { return static_cast<bool>(Sole<ProjectContext>::Get()); }

void ProjectContext::OnCreate() {
  // When another context is registered already, this one removes its node and returns before it
  // binds or subscribes to anything.
  if (!Sole<ProjectContext>::Register(this)) {
    GetNode()->Destroy();
    return;
  }
  GetNode()->MakePersistent();
  GetNode()->SetName(kObjectName);
  // Filled before the scene is searched, so a scene's InitContainer can already look up project
  // objects.
  InitContainer();
  SearchScene();
  // Serves scenes loaded from now on. The search just above raises no SceneContextInitialized, and
  // a scene without a context raises none either.
  World::SceneLoaded().Add(Owner(this), [this](const std::string&) {
    SearchScene();
    if (sceneContext) SceneContextInitialized.Raise();
  });
  // Set before the event, so its handlers already see the context as ready.
  m_isInited = true;
  ProjectContextInitialized.Raise();
}

void ProjectContext::OnDestroy() { Sole<ProjectContext>::Forget(this); }

void ProjectContext::SearchScene() {
  // Replaces the former context even when the search finds none; lookups then reach only the
  // project's objects.
  sceneContext = World::FindComponent<SceneContext>(true);
  if (sceneContext) sceneContext->EnsureInitialized();
}

void ProjectContext::ForgetSceneContext(const SceneContext* context) {
  // The next scene's context may have taken this place before the old one is destroyed, so only a
  // matching one is cleared.
  if (sceneContext.Get() == context) sceneContext = nullptr;
}

std::shared_ptr<void> ProjectContext::Find(std::type_index type) {
  if (sceneContext) {
    // A scene object hides a project object of the same type. While the scene's container is still
    // being filled, the lookup sees what is bound so far and otherwise falls through to the
    // project.
    sceneContext->EnsureInitialized();
    if (std::shared_ptr<void> found = sceneContext->m_container.Find(type)) return found;
  }
  return managers.Find(type);
}

}  // namespace dotloom
