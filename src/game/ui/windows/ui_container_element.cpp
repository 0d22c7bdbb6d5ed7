/*
 * Turns button clicks into commands found by node name. On the first frame the container gives
 * each button below it a raiser and subscribes to it; a click then passes from button to raiser to
 * container, which runs the command stored under the clicked node's name.
 */
#include "game/ui/windows/ui_container_element.h"

#include "engine/ui/button.h"

namespace dotloom {

void UIEventRaiser::Listen() {
  // A newly added raiser listens on creation and again from OnFirstFrame; AddUnique keeps one
  // click from running its command twice.
  if (const Handle<Button> button = GetComponent<Button>()) button->OnClick.AddUnique(this, &UIEventRaiser::RaiseClick);
}

void UIEventRaiser::RaiseClick() { Click.Raise(this, UIEventArgs{GetNode()->Name()}); }

DOTLOOM_COMPONENT(UIEventRaiser)

void UiContainerElement::OnCreate() {
  PreInit();
  InitUIHandlers();
}

void UiContainerElement::OnFirstFrame() {
  for (const Handle<Button>& button : GetNode()->GetComponentsInChildren<Button>(true)) {
    Handle<UIEventRaiser> raiser = button->GetComponent<UIEventRaiser>();
    if (!raiser) raiser = button->GetNode()->AddComponent<UIEventRaiser>();
    raiser->Listen();
    raiser->Click.AddUnique(this, &UiContainerElement::OnButtonClick);
  }
  FillUIElementsInfo();
}

void UiContainerElement::OnButtonClick(Handle<UIEventRaiser> sender, const UIEventArgs& args) {
  // A name without a command, or with a null one, is ignored, so plain buttons need no entry.
  const auto command = Commands.find(args.Info);
  if (command != Commands.end() && command->second) command->second->Execute();
}

}  // namespace dotloom
