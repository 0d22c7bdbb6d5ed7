// Shows a text in its node's rectangle, and tells layouts how much room the text wants.
//
//   <Text text="Color now" size="46" weight="Bold" color="$ink" align="Left" bestFit="true" minSize="30"/>
#pragma once

#include <memory>
#include <string>

#include "engine/text/text_layout.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout/layout_element.h"

namespace dotloom {

class Text : public Graphic, public LayoutSource {
 public:
  Text();  // Pointers pass through a text unless it is made a raycast target.
  ~Text() override;

  // Drawn in the order given: see ShapeArabic.
  const std::string& GetText() const { return m_text; }
  virtual void SetText(std::string text);
  void SetRichText(bool rich);
  // For a text that nothing else prepares: right-to-left writing goes through the shaper, and wraps from the right.
  void SetShapesRightToLeft(bool shapes);
  bool IsShapedRightToLeft() const;  // Then the layout counts the characters of the shaped text.

  Font GetFont() const { return m_font; }
  void SetFont(Font font);
  void SetWeight(FontWeight weight) { SetFont({weight, m_font.region}); }

  const TextSettings& Settings() const { return m_settings; }
  void SetSettings(const TextSettings& settings);
  float FontSize() const { return m_settings.size; }
  void SetFontSize(float size) { SetSetting(&TextSettings::size, size); }
  void SetAlignment(TextAlignment alignment) { SetSetting(&TextSettings::alignment, alignment); }
  void SetWrap(bool wrap) { SetSetting(&TextSettings::wrap, wrap); }
  void SetBestFit(bool bestFit) { SetSetting(&TextSettings::bestFit, bestFit); }
  void SetBestFitRange(float minSize, float maxSize);

  // A clear colour turns it off. It fades with the text.
  void SetOutline(Color color, float width);

  // These work at once, on an inactive node too.
  // Its lengths count from the bottom left corner of the node's rectangle. The next change to the text replaces it.
  const TextLayout& Layout() const;
  // How another text would lie in this one's place.
  TextLayout LayoutOf(std::string_view text) const;
  Rect CharacterRect(int index) const;  // In the node's space.
  float PreferredWidth() const;
  float PreferredHeight() const;  // At the node's present width.

  LayoutSizes GetLayoutSizes(Axis axis) override;
  void Draw(const DrawContext& context) override;
  Rect DrawBounds() const override;

  // text, rich, shapeRightToLeft, weight, region, size, align, wrap, overflow, lineSpacing, bestFit, minSize, maxSize,
  // shadowColor, shadowOffset, outlineColor, outlineWidth
  void Describe(Fields& fields) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Cache;

  template <class T>
  void SetSetting(T TextSettings::* member, T value) {
    TextSettings settings = m_settings;
    settings.*member = value;
    SetSettings(settings);
  }
  void NoteNewSize() const;
  const ShapedText& Shaped() const;
  TextSettings SettingsInUse() const;

  std::string m_text;
  bool m_rich = true;
  bool m_shapesRightToLeft = false;
  Font m_font;
  TextSettings m_settings;
  Color m_shadowColor;
  Vec2 m_shadowOffset{0, -3};
  Color m_outlineColor;
  float m_outlineWidth = 3;
  std::unique_ptr<Cache> m_cache;
};

}  // namespace dotloom
