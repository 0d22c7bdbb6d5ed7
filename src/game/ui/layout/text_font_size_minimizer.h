// Keeps a group of texts at one size: the smallest that any of them needs. Fields: texts, minFont, maxFont.
#pragma once

#include "engine/scene/node.h"

namespace dotloom {

class OrrinTextPro;

class TextFontSizeMinimizer : public Component {
 public:
  // Once, at the end of this frame.
  void ResizeText();
  void TextChanged(const std::string&) { ResizeText(); }
  void Describe(Fields& fields) override;

 private:
  void OnEnable() override;
  void OnDisable() override;
  Task<> Resize();

  std::vector<Handle<OrrinTextPro>> m_texts;
  int m_minFont = 2, m_maxFont = 33;
  Routine m_resize;
};

}  // namespace dotloom
