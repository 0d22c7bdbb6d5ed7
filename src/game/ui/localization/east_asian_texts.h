// Components that adjust texts for Chinese, Japanese and Korean.
#pragma once

#include "engine/ui/text.h"

namespace dotloom {

// A display text that gives way to a plain one in those languages.
class TextPro : public Text {
 public:
  static bool IsHieroglyphLanguage(std::string_view locale);

  void SetAnyText(std::string_view locale, const std::string& text, const Handle<Text>& replacement);
  // In those languages, hides this node and shows the text in the replacement, if there is one.
  void ActivateDefaultText(std::string_view locale, const std::string& text, const Handle<Text>& replacement);
};

// Puts spaces by the Chinese and Japanese punctuation of the Text on its node, for lines to wrap at.
class ZhComasChecker : public Component {
 protected:
  void OnFirstFrame() override;

 private:
  Task<> AddSpaces();
};

}  // namespace dotloom
