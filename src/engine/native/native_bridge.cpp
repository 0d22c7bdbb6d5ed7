#include "engine/native/native_bridge.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>

#include "engine/tasks/workers.h"

namespace dotloom::NativeBridge {
namespace {

struct Overload {
  Owner owner;
  std::optional<size_t> argumentCount;
  std::shared_ptr<const Handler> handler;
};

// The latest comes last.
std::vector<Overload>& LivingOverloads(std::string_view className, std::string_view method) {
  static std::map<std::pair<std::string, std::string>, std::vector<Overload>> methods;
  std::vector<Overload>& overloads = methods[{std::string(className), std::string(method)}];
  std::erase_if(overloads, [](const Overload& overload) { return !overload.owner.IsAlive(); });
  return overloads;
}

std::shared_ptr<const Handler> FindHandler(std::string_view className, std::string_view method, size_t argumentCount) {
  const std::vector<Overload>& overloads = LivingOverloads(className, method);
  const auto found = std::find_if(overloads.rbegin(), overloads.rend(), [&](const Overload& overload) {
    return overload.argumentCount.value_or(argumentCount) == argumentCount;
  });
  return found == overloads.rend() ? nullptr : found->handler;
}

}  // namespace

void RegisterHandler(Owner owner, std::string className, std::string method, Handler handler,
                     std::optional<size_t> argumentCount) {
  LivingOverloads(className, method)
      .push_back({std::move(owner), argumentCount, std::make_shared<const Handler>(std::move(handler))});
}

bool HasMethod(std::string_view className, std::string_view method) {
  return !LivingOverloads(className, method).empty();
}

NativeValue Invoke(std::string_view className, std::string_view method, const NativeArguments& arguments) {
  Called().Raise(className, method, arguments);
  const auto handler = FindHandler(className, method, arguments.size());
  if (!handler) {
    throw NativeError(fmt::format("No native method {}.{} takes {} arguments", className, method, arguments.size()));
  }
  try {
    return (*handler)(arguments);
  } catch (const std::exception& error) {
    throw NativeError(fmt::format("{}.{}: {}", className, method, error.what()));
  }
}

Event<std::string_view, std::string_view, const NativeArguments&>& Called() {
  static Event<std::string_view, std::string_view, const NativeArguments&> called;
  return called;
}

void SendMessage(std::string receiver, std::string name, std::string data) {
  MainThread::Post(Owner::Forever(), [receiver = std::move(receiver), name = std::move(name), data = std::move(data)] {
    Messages(receiver).Raise(name, data);
  });
}

Event<const std::string&, const std::string&>& Messages(const std::string& receiver) {
  static std::map<std::string, Event<const std::string&, const std::string&>> receivers;
  return receivers[receiver];
}

}  // namespace dotloom::NativeBridge
