// The price label beside a locked picture: the price as a localised number, an old price struck out beside it, and a
// warning colour while the balance is short.
#pragma once

#include "base/color.h"
#include "engine/scene/component.h"

namespace dotloom {

class Text;

// Fields: defaultTextColor, haveNoMoneyTextColor, priceText, oldPriceText.
class CoinsPrice : public Component {
 public:
  void SetPrice(int value);
  void SetPriceWithDiscount(int value, int oldPrice);
  void SetErrorTextEnable(bool isError);
  void Describe(Fields& fields) override;

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  void Write();

  Color defaultTextColor{0.137f, 0.129f, 0.227f, 1};
  Color haveNoMoneyTextColor{0.851f, 0.231f, 0.251f, 1};
  Handle<Text> priceText;
  Handle<Text> oldPriceText;
  int _oldPrice = 0;
  int _price = 0;
};

}  // namespace dotloom
