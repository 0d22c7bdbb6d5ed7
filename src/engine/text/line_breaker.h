// Divides a shaped text into lines at one font size, and measures them.
#pragma once

#include <vector>

#include "engine/text/text_layout.h"

namespace dotloom {

// Slack for rounding, so that a text fits a box of exactly its preferred size.
constexpr float kTextFitTolerance = 0.01f;

// A range of the shaped characters, with the spaces and the line feed that end it.
struct BrokenLine {
  int begin = 0, end = 0;
  float width = 0;
  float top = 0, ascent = 0, height = 0;  // The top is measured down from that of the first line.

  float Bottom() const { return top + height; }
};

class BrokenText {
 public:
  // The text must outlive this object.
  BrokenText(const ShapedText& text, const TextSettings& settings, float fontSize, float width);

  const std::vector<BrokenLine>& Lines() const { return m_lines; }
  Vec2 Size() const;
  bool SplitsAWord() const { return m_splitsAWord; }

  float SizeOf(int character) const;
  float AdvanceOf(int character) const;
  // Without the spaces at the end.
  float WidthOf(int begin, int end) const;

 private:
  void BreakFromLeft(int begin, int end);
  void BreakFromRight(int begin, int end);
  bool Fits(int begin, int end) const;
  void AddLine(int begin, int end);

  const ShapedText& m_text;
  TextSettings m_settings;
  float m_fontSize;
  float m_width;
  std::vector<double> m_offsets;  // Of each character, were the text one line.
  std::vector<BrokenLine> m_lines;
  bool m_splitsAWord = false;
};

// The size that a text has when nothing makes it shrink.
float FullTextSize(const TextSettings& settings);

}  // namespace dotloom
