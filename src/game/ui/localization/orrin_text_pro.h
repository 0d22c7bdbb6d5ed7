// A Text that announces each new text and puts its Arabic lines in order.
#pragma once

#include "engine/ui/text.h"
#include "game/ui/localization/arabic_support_helper.h"

namespace dotloom {

using ChangeTextInOrrinTextPro = Event<const std::string&>;

class OrrinTextPro : public Text {
 public:
  void SetText(std::string text) override { SetText(std::move(text), /*fixArabicLines=*/true); }
  void SetText(std::string text, bool fixArabicLines);
  void FixArabicLinesIfNeed() { m_fix.StartIfNeeded(*this, FixArabicLines()); }

  ChangeTextInOrrinTextPro TextChanged;

 protected:
  void OnEnable() override;
  // The routine of the fix. An override completes m_fix when it is done.
  virtual Task<> FixArabicLines() { return m_fix.Run(this); }

  ArabicLineFix m_fix;
};

}  // namespace dotloom
