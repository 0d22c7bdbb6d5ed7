// The small shared pieces of the SDK: per-tag log switches and a log kept in memory, the JSON and preference
// providers the modules store their records with, a colour helper, a host for routines that outlive scenes, and the
// dependency-injection contexts that no module of the game uses.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "base/color.h"
#include "base/event.h"
#include "base/json.h"
#include "engine/scene/component.h"
#include "engine/tasks/task.h"

namespace dotloom {

// The SDK's log output is off for every tag.
class TLog {
 public:
  static constexpr const char* kTags[] = {
      "[ab]", "[ads]", "[config]", "[FbLogin]", "[privacy]", "[RateOrrinModule]", "[tapp]", "[TernUtils]", "[zendesk]"};
  static bool IsLog(const std::string& tag);
};

// The tags a class logs under: its main tag first.
struct TLogAttribute {
  explicit TLogAttribute(std::string tag, std::vector<std::string> more = {});
  std::vector<std::string> Tags;
};

enum class LogType : int32_t { Error, Assert, Warning, Log, Exception };

// One text per log level, each made on first use.
class StringBuilderLog {
 public:
  void Log(const std::string& message, LogType level = LogType::Log);
  // Throws std::out_of_range "logType" for a level outside the five.
  std::string GetLog(LogType level) const;
  // The five texts in the order exception, error, assert, warning, log.
  std::string GetLog() const;

 private:
  std::array<std::string, 5> m_buffers;
};

// Turns records into JSON text and back. A record type provides ToJson() const -> Json and static FromJson(const
// Json&).
class IJsonProvider {
 public:
  virtual ~IJsonProvider() = default;
  virtual std::string ToJsonText(const Json& object) = 0;
  virtual Json FromJsonText(const std::string& text) = 0;

  template <class T>
  std::string ToJson(const T& record) {
    return ToJsonText(record.ToJson());
  }
  template <class T>
  T FromJson(const std::string& text) {
    return T::FromJson(FromJsonText(text));
  }
};

class OrrinJsonProvider : public IJsonProvider {
 public:
  std::string ToJsonText(const Json& object) override;
  // Throws JsonError for a text that is no JSON.
  Json FromJsonText(const std::string& text) override;
};

// Typed values in the preference store, always kept as texts: numbers and flags in the invariant form ("0.5", "True"),
// records as their JSON.
class PlayerPrefsDataProvider {
 public:
  // Throws std::invalid_argument without a provider.
  explicit PlayerPrefsDataProvider(std::shared_ptr<IJsonProvider> jsonProvider);

  template <class T>
  void SetValue(const std::string& key, const T& value) {
    if constexpr (std::is_arithmetic_v<T> || std::is_convertible_v<T, std::string>) {
      Store(key, ToInvariantText(value));
    } else {
      Store(key, m_jsonProvider->ToJson(value));
    }
  }
  // The default for an absent or empty key; throws for a text that does not convert to T.
  template <class T>
  T GetValue(const std::string& key, T defaultValue) const {
    const std::string text = Read(key);
    if (text.empty()) return defaultValue;
    if constexpr (std::is_arithmetic_v<T> || std::is_convertible_v<T, std::string>) {
      return FromInvariantText<T>(text);
    } else {
      return m_jsonProvider->FromJson<T>(text);
    }
  }
  bool HasKey(const std::string& key) const;

 private:
  static void Store(const std::string& key, const std::string& text);
  static std::string Read(const std::string& key);
  static std::string ToInvariantText(bool value) { return value ? "True" : "False"; }
  static std::string ToInvariantText(const std::string& value) { return value; }
  static std::string ToInvariantText(const char* value) { return value; }
  static std::string ToInvariantText(int value);
  static std::string ToInvariantText(int64_t value);
  static std::string ToInvariantText(float value);
  static std::string ToInvariantText(double value);
  template <class T>
  static T FromInvariantText(const std::string& text);

  std::shared_ptr<IJsonProvider> m_jsonProvider;
};

template <>
bool PlayerPrefsDataProvider::FromInvariantText<bool>(const std::string& text);
template <>
int PlayerPrefsDataProvider::FromInvariantText<int>(const std::string& text);
template <>
int64_t PlayerPrefsDataProvider::FromInvariantText<int64_t>(const std::string& text);
template <>
float PlayerPrefsDataProvider::FromInvariantText<float>(const std::string& text);
template <>
double PlayerPrefsDataProvider::FromInvariantText<double>(const std::string& text);
template <>
std::string PlayerPrefsDataProvider::FromInvariantText<std::string>(const std::string& text);

namespace OrrinEngineColorExt {
inline Color SetA(Color color, float a) { return {color.r, color.g, color.b, a}; }
}  // namespace OrrinEngineColorExt

// Routines stepped by frames on a host of their own, which outlives scenes; made on first use while the game runs.
class OrrinRoutineHost : public Component {
 public:
  static constexpr char kObjectName[] = "OrrinRoutineHost";
  static Routine Start(Task<> task);
  static void Stop(const Routine& routine) { routine.Stop(); }
};

// Objects registered by type, once each.
class ContextContainer {
 public:
  // Throws std::logic_error for a type registered already.
  void BindAs(std::type_index type, std::shared_ptr<void> object);
  std::shared_ptr<void> Find(std::type_index type) const;

 private:
  std::map<std::type_index, std::shared_ptr<void>> managers;
};

// The objects of one scene, set up by InitContainer on first use.
class SceneContext : public Component {
 public:
  template <class T>
  void Bind(std::shared_ptr<T> object) {
    m_container.BindAs(typeid(T), std::move(object));
  }
  template <class T>
  std::shared_ptr<T> GetInstance() {
    EnsureInitialized();
    return std::static_pointer_cast<T>(m_container.Find(typeid(T)));
  }
  void EnsureInitialized();

 protected:
  virtual void InitContainer() {}
  void OnCreate() override;
  void OnDestroy() override;

 private:
  friend class ProjectContext;
  ContextContainer m_container;
  bool isInitialized = false;
};

// The objects of the whole game, and the active scene's context.
class ProjectContext : public Component {
 public:
  static constexpr char kObjectName[] = "ProjectContext";

  // Found in the scenes, or made on a node of its own that outlives them.
  static Handle<ProjectContext> Instance();
  static bool IsProjectContext();
  // The scene context's object first, then the project's own.
  template <class T>
  static std::shared_ptr<T> GetInstance() {
    return std::static_pointer_cast<T>(Instance()->Find(typeid(T)));
  }
  template <class T>
  void Bind(std::shared_ptr<T> object) {
    managers.BindAs(typeid(T), std::move(object));
  }
  bool IsInited() const { return m_isInited; }
  void SearchScene();
  void ForgetSceneContext(const SceneContext* context);

  Event<> SceneContextInitialized;
  Event<> ProjectContextInitialized;

 protected:
  virtual void InitContainer() {}
  void OnCreate() override;
  void OnDestroy() override;

 private:
  std::shared_ptr<void> Find(std::type_index type);

  ContextContainer managers;
  Handle<SceneContext> sceneContext;
  bool m_isInited = false;
};

}  // namespace dotloom
