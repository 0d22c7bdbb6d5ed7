/*
 * Shows a price, and optionally an old price, as localised numbers in two labels, either of which
 * may be absent. Both setters remember the numbers they were given, because a locale change calls
 * Write, which has nothing but these fields to format again. The subscription made in OnCreate is
 * tied to this component and removed in OnDestroy.
 */
#include "game/economy/coins_price.h"

#include "engine/scene/fields.h"
#include "engine/scene/node.h"
#include "engine/ui/text.h"
#include "game/ui/localization/localization_manager.h"

namespace dotloom {
namespace {

std::string Number(int value) { return LocalizationManager::LocalizationNumber(std::to_string(value)); }

}  // namespace

void CoinsPrice::OnCreate() {
  LocalizationManager::Instance().OnDebugUpdateLocale.Add(this, [this](const std::string&) { Write(); });
}

void CoinsPrice::OnDestroy() { LocalizationManager::Instance().OnDebugUpdateLocale.RemoveAll(Owner(this)); }

void CoinsPrice::SetPrice(int value) {
  _price = value;
  if (priceText) priceText->SetText(Number(value));
  if (oldPriceText) oldPriceText->GetNode()->SetActive(false);
}

void CoinsPrice::SetPriceWithDiscount(int value, int oldPrice) {
  _price = value;
  _oldPrice = oldPrice;
  if (priceText) priceText->SetText(Number(value));
  if (oldPriceText) {
    oldPriceText->SetText(Number(oldPrice));
    oldPriceText->GetNode()->SetActive(true);
  }
}

void CoinsPrice::SetErrorTextEnable(bool isError) {
  if (priceText) priceText->SetColor(isError ? haveNoMoneyTextColor : defaultTextColor);
}

void CoinsPrice::Write() {
  if (priceText) priceText->SetText(Number(_price));
  // SetPrice hides the old label but leaves _oldPrice as it was, so the label's active flag alone
  // tells whether a discount is on show.
  if (oldPriceText && oldPriceText->GetNode()->IsActiveSelf()) oldPriceText->SetText(Number(_oldPrice));
}

void CoinsPrice::Describe(Fields& fields) {
  fields("defaultTextColor", defaultTextColor)("haveNoMoneyTextColor", haveNoMoneyTextColor)("priceText", priceText)(
      "oldPriceText", oldPriceText);
}

DOTLOOM_COMPONENT(CoinsPrice)

}  // namespace dotloom
