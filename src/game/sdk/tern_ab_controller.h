// The SDK's A/B tests: the app registers its test names, the native A/B module answers with a group for each, and the
// controller reports once that every test has had its answer.
#pragma once

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/event.h"
#include "base/ordered_map.h"

namespace dotloom {

class TernAbInitializationException : public std::runtime_error {
 public:
  TernAbInitializationException() : std::runtime_error("") {}
  explicit TernAbInitializationException(const std::string& message) : std::runtime_error(message) {}
};

enum class TernAbUserType : int32_t { NewUserOnly, AnyUser };

struct AbData {
  bool Started = false;
  std::string ActualGroup;
  std::string ConfigGroup;
};

using TernAbGroupUpdatedDelegate = Action<const std::string&, const std::string&>;  // Test, group.
using TernAbActualGroupsDelegate = Action<const std::vector<std::string>&>;

class ITernAbProvider {
 public:
  virtual ~ITernAbProvider() = default;
  virtual std::string GetGroup(const std::string& testName) = 0;
};

class ITernInternalAbController {
 public:
  virtual ~ITernInternalAbController() = default;
  TernAbGroupUpdatedDelegate GroupUpdated;
  Action<> AllTestsStarted;
  virtual void StartAbTests(const std::vector<std::string>& tests) = 0;
};

class TernAbProviderAndroid : public ITernInternalAbController, public ITernAbProvider, public Object {
 public:
  static constexpr char kUpdated[] = "TABTestUpdated";

  void StartAbTests(const std::vector<std::string>& tests) override;
  std::string GetGroup(const std::string& testName) override;
  void OnMessage(const std::string& message, const std::string& data);

 private:
  std::map<std::string, std::string> m_groups;
  std::vector<std::string> m_tests;  // Still waiting for a group.
  bool m_isAllStarted = false;
};

// Another kind of provider, which asks for each group and waits for the ones that are not there yet.
class TernAbProviderBase : public ITernInternalAbController, public ITernAbProvider {
 public:
  void StartAbTests(const std::vector<std::string>& tests) override;
  std::string GetGroup(const std::string& testName) override;

 protected:
  // Called again when the group arrives.
  void OnGroupArrived(const std::string& testName, const std::string& group);
  virtual std::string InternalGetGroup(const std::string& testName) = 0;
  virtual void WaitForGroup(const std::string& testName) = 0;

 private:
  std::vector<std::string> notStarted;
  std::map<std::string, std::string> groups;
  bool isAllStarted = false;
};

// What the app reads of an A/B controller.
class ITernAbController {
 public:
  virtual ~ITernAbController() = default;
  Event<const std::string&, const std::string&> GroupUpdated;  // Test, group.
  Event<const std::vector<std::string>&> ActualGroupsUpdated;
  Event<> AllTestsStarted;

  virtual bool IsAllTestsStarted() const = 0;
  virtual bool IsGroup(const std::string& testName) = 0;
  virtual bool TryGetGroup(const std::string& testName, std::string& group) = 0;
  virtual std::vector<std::string> ActualGroups() const = 0;
  virtual void Initialize() = 0;
};

class TernAbController : public Object, public ITernAbController {
 public:
  static constexpr char kLogTag[] = "[ab]";
  static constexpr char kVersionKey[] = "TernAbController.Version";
  static constexpr char kNotStarted[] = "Application needs to wait for event AllTestsStarted";

  ~TernAbController() override = default;

  void AddTests(const std::vector<std::string>& names);
  void AddTest(const std::string& name) { m_tests.push_back(name); }
  // Once; the tests start in the SDK as soon as it allows requests.
  void Initialize() override;

  // These three throw TernAbInitializationException until AllTestsStarted has been raised.
  std::string GetGroup(const std::string& testName);
  bool TryGetGroup(const std::string& testName, std::string& group) override;
  bool IsGroup(const std::string& testName) override;

  std::vector<std::string> ActualGroups() const override;
  const OrderedMap<std::string, std::string>& TestsAndGroups() const { return m_actualGroups; }
  bool IsAllTestsStarted() const override { return m_isAllTestsStarted; }
  ITernInternalAbController* Provider() const { return m_provider.get(); }

 protected:
  virtual void OnInitialize() {}
  virtual void OnAllTestsStarted() {}
  virtual std::optional<std::map<std::string, std::string>> GetMockGroups() { return std::nullopt; }

 private:
  void Start();
  void OnGroupUpdated(const std::string& test, const std::string& group);
  void OnProviderAllTestsStarted();
  void RequireStarted() const;

  std::vector<std::string> m_tests;
  OrderedMap<std::string, std::string> m_actualGroups;
  std::unique_ptr<TernAbProviderAndroid> m_provider;
  bool m_isInitialized = false;
  bool m_isAllTestsStarted = false;
};

}  // namespace dotloom
