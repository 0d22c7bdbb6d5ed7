// How the game and the device talk without knowing each other: calls by name go down, messages come back.
//
//   NativeBridge::Register(this, "Clipboard", "Copy", [this](const std::string& text) { return Copy(text); });
//   const bool copied = NativeBridge::Call<bool>("Clipboard", "Copy", "hello");
//
// Main thread only, except SendMessage.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "base/event.h"
#include "engine/native/native_value.h"

namespace dotloom::NativeBridge {

using Handler = std::function<NativeValue(const NativeArguments&)>;

// Takes any arguments. A method is answered by its latest handler whose owner lives and that takes as many arguments
// as the call has, so a test can stand in for the device for a while.
void RegisterHandler(Owner owner, std::string className, std::string method, Handler handler,
                     std::optional<size_t> argumentCount = std::nullopt);
bool HasMethod(std::string_view className, std::string_view method);

// Throws NativeError, naming the call, when it is unknown or its handler throws.
NativeValue Invoke(std::string_view className, std::string_view method, const NativeArguments& arguments = {});
// Raised before each call, known or not, with its class, method and arguments.
Event<std::string_view, std::string_view, const NativeArguments&>& Called();

// From any thread. Messages arrive in the order sent, at the start of the next frame, for those who listen by then.
void SendMessage(std::string receiver, std::string name, std::string data = {});
// The name and data of each message to a receiver.
Event<const std::string&, const std::string&>& Messages(const std::string& receiver);

template <class Result = void, class... Args>
Result Call(std::string_view className, std::string_view method, Args&&... arguments) {
  const NativeValue result = Invoke(className, method, NativeArguments{NativeValue(std::forward<Args>(arguments))...});
  if constexpr (!std::is_void_v<Result>) return result.As<Result>();
}

namespace detail {

template <class Result, class... Args>
void RegisterTyped(Owner owner, std::string className, std::string method, std::function<Result(Args...)> function) {
  auto unpack = [function = std::move(function)](const NativeArguments& arguments) {
    return [&]<size_t... Index>(std::index_sequence<Index...>) -> NativeValue {
      if constexpr (std::is_void_v<Result>) {
        function(arguments[Index].template As<std::decay_t<Args>>()...);
        return {};
      } else {
        return function(arguments[Index].template As<std::decay_t<Args>>()...);
      }
    }(std::index_sequence_for<Args...>());
  };
  RegisterHandler(std::move(owner), std::move(className), std::move(method), std::move(unpack), sizeof...(Args));
}

}  // namespace detail

// A method whose arguments are checked against the function's parameters.
template <class F>
void Register(Owner owner, std::string className, std::string method, F function) {
  detail::RegisterTyped(std::move(owner), std::move(className), std::move(method), std::function(std::move(function)));
}

}  // namespace dotloom::NativeBridge
