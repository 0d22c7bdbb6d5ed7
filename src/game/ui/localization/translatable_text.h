// Components that fill the Text on their node from the text table.
//
//   <Text style="body"/> <TranslatableText key="settings"/>
//   <Text text="-"/> <CompositTranslatableText list="settings about_title" format="{0}: {1}"/>
#pragma once

#include "engine/scene/fields.h"
#include "game/ui/localization/arabic_support_helper.h"

namespace dotloom {

// What the two have in common. Fields: autoTranslate.
class TextTranslator : public Component {
 public:
  virtual void Translate() = 0;
  void FixArabicLinesIfNeed();

  void Describe(Fields& fields) override;

 protected:
  void OnEnable() override;
  void OnFirstFrame() override;
  void Refit();

  Handle<Text> m_text;

 private:
  bool m_autoTranslate = true;
  ArabicLineFix m_fix;
};

// Fields: key (without it, the Text's own text is the key, and is not checked), defaultText.
class TranslatableText : public TextTranslator {
 public:
  const std::string& Key() const { return m_savedKey.key; }
  void SetKey(std::string key);
  std::string EmbededKey() const;  // What the element shows now.

  // Looks up what the element shows, so it translates a key that was waiting for the table and keeps a translation.
  void Translate() override;
  // Looks the key up afresh, after it or the language has changed.
  void Reinit();

  void Describe(Fields& fields) override;

  Event<> changeStateText;
  std::string defaultText;  // Shown by Translate when it finds no translation.

 protected:
  void OnCreate() override;

 private:
  void OnTablesRead();

  TextKey m_savedKey;
};

// One text from several keys. An empty Text is left empty. Fields: list, format, forceUpper.
class CompositTranslatableText : public TextTranslator {
 public:
  void Translate() override;
  // Looks up, as one key, what the element showed before Translate.
  void Reinit();

  void Describe(Fields& fields) override;

  bool forceUpper = false;

 private:
  void Show(const std::string& text);

  std::vector<TextKey> m_list;
  std::string m_format;
  std::string m_savedKey;
};

}  // namespace dotloom
