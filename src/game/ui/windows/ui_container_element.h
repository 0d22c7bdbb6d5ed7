// The base of every element the UI manager handles: its window type, and button clicks dispatched to commands by the
// clicked button's node name.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/scene/node.h"
#include "game/ui/windows/ui_element_type.h"

namespace dotloom {

class Button;

// What a button runs.
class ICommandUi {
 public:
  virtual ~ICommandUi() = default;
  virtual bool CanExecute() const = 0;
  virtual void Execute() = 0;
};

class SimpleActionClickCommand final : public ICommandUi {
 public:
  explicit SimpleActionClickCommand(Action<> callback) : _callback(std::move(callback)) {}

  bool CanExecute() const override { return static_cast<bool>(_callback); }
  void Execute() override {
    if (_callback) _callback();
  }

 private:
  Action<> _callback;
};

struct UIEventArgs {
  std::string Info;  // The name of the clicked node.
};

class UIEventRaiser;

// Sits on a button's node and reports its clicks with the node's name.
class UIEventRaiser final : public Component {
 public:
  Event<Handle<UIEventRaiser>, const UIEventArgs&> Click;

  // Listens to the button on the same node. Safe to call again.
  void Listen();

 protected:
  void OnCreate() override { Listen(); }

 private:
  void RaiseClick();
};

class UiContainerElement : public Component {
 public:
  // Commands by the name of the button node that runs them. Add them before the first frame (in InitUIHandlers).
  std::map<std::string, std::shared_ptr<ICommandUi>> Commands;
  UiElementType Type = UiElementType::None;  // Written by the UI manager.

  virtual void EnableInput(bool flag) {}
  virtual void DisableInput(bool flag) {}
  virtual void Show() { SetActive(true); }
  virtual void Hide() { SetActive(false); }

 protected:
  virtual void PreInit() {}
  virtual void InitUIHandlers() = 0;
  virtual void FillUIElementsInfo() = 0;

  // The creation hook: PreInit, then InitUIHandlers.
  void OnCreate() override;
  // Subscribes every button below, inactive ones too, then FillUIElementsInfo.
  void OnFirstFrame() override;

 private:
  void OnButtonClick(Handle<UIEventRaiser> sender, const UIEventArgs& args);
};

}  // namespace dotloom
