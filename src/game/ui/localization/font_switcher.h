// Components that give the Text on their node the font that the fonts mapping has for the locale and its weight.
#pragma once

#include "engine/scene/fields.h"
#include "game/ui/localization/localization_fonts_mapping.h"

namespace dotloom {

class Text;

class FontSwitcherHelper {
 public:
  static std::string GetSystemLocale();  // With hyphens.
  // From a word of the name such as "Bold"; none without one.
  static std::optional<FontWeight> WeightOfFontName(std::string_view name);
};

// Fields: useSystemLocale (follow the device and not the text table), fontWeight (by default the Text's own).
class FontSwitcher : public Component {
 public:
  void Describe(Fields& fields) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

  void CheckLocale();
  virtual std::string NameIn(const FontsWithStyle& fonts) const { return fonts.FontName; }
  virtual void UseFont(Text& text, Font font);

 private:
  void Apply(const std::string& locale);

  bool m_useSystemLocale = false;
  std::optional<FontWeight> _fontWeight;
};

// How a display text is set off from its background. The underlay counts only with the keyword "UNDERLAY_ON".
struct TextMaterial {
  std::vector<std::string> keywords;
  float underlayDilate = 0;  // In canvas units.
  Color underlayColor;

  void Describe(Fields& fields);
};

// The switcher of display texts. Fields: customMaterial.
class FontSwitcherTMP : public FontSwitcher {
 public:
  void ForceCheckLocale() { CheckLocale(); }

  void Describe(Fields& fields) override;

 protected:
  std::string NameIn(const FontsWithStyle& fonts) const override { return fonts.TmpFontName; }
  void UseFont(Text& text, Font font) override;

 private:
  std::optional<TextMaterial> m_customMaterial;
};

}  // namespace dotloom
