// A text whose <a> tags become coloured words that can be tapped: each word knows its link and the rectangles it
// covers, and a release over one raises the link.
#pragma once

#include <regex>
#include <string>
#include <vector>

#include "base/event.h"
#include "engine/input/pointer_event.h"
#include "engine/ui/text.h"

namespace dotloom {

struct HyperLinkData {
  int StartIndex = -1;      // Of the coloured word's first character in the text shown.
  std::vector<Rect> Rects;  // One for each line the word covers, in the node's space.
  std::string Link;
  std::string TargetString;  // The word with its colour tag.
  std::string ClearTarget;   // The word.
};

class HyperlinkText : public Text, public PointerUpHandler {
 public:
  // An opening a-tag, the shortest run, at most one line break, the shortest run again, and the closing tag.
  static constexpr char HYPERLINK_TAG_PATTERN[] = R"(<a\b[^>]*>.*?\n?.*?</a>)";
  // What comes before and after the address of an href attribute in a link tag.
  static constexpr char HYPERLINK_LINK_PATTERN[] = R"(^<a\s+href\s*=\s*["'])";
  static constexpr char HYPERLINK_LINK_2_PATTERN[] = R"(["'][^>]*>[\s\S]*$)";
  static constexpr char TAG_PATTERN[] = R"(<[^>]*>)";
  static constexpr char kLinkFormat[] = "<color=#{0}{1}{2}{3}>{4}</color>";

  HyperlinkText();

  // The i-th link word gets the i-th link.
  void Init(const std::string& text, const std::vector<std::string>& links);
  // Each link word gets the address of its tag's href.
  void Init(const std::string& text);

  const std::vector<HyperLinkData>& Links() const { return _hyperLinks; }
  // Finds the words' rectangles in the text as it is laid out now.
  void RebuildRects();
  // Raised with the link of the word released over.
  Event<const std::string&> LinkClicked;

  Color HyperLinkColor{0.42f, 0.3f, 0.95f, 1};
  bool IsAutorebuild = true;
  bool IsArabian = false;

  void OnPointerUp(PointerEvent& event) override;
  void Describe(Fields& fields) override;

  // The text with every link tag's words coloured, and the words in order with their links; exposed for the tests.
  struct Formatted {
    std::string text;
    std::vector<HyperLinkData> links;
  };
  static Formatted Format(const std::string& text, Color linkColor, const std::vector<std::string>* links);
  // The colour's channels as two upper-case hexadecimal digits each, halves rounded to even.
  static std::string HexOf(Color color);

 private:
  void Apply(Formatted formatted, bool rectsNow);
  Task<> RebuildLater();

  std::string _inputString;
  std::vector<HyperLinkData> _hyperLinks;
};

}  // namespace dotloom
