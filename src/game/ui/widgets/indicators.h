// Small things that only show a state: the spinner over a preview, a tab's badge, page dots and a text caret.
#pragma once

#include "engine/scene/fields.h"

namespace dotloom {

class Image;
class Text;

// Turns clockwise and eases out at the end of each turn. Fields: background, image (the node that turns).
class ImageWaiterNew : public Component {
 public:
  void SetActive(bool isShow);  // Safe once the node is gone.
  void ShowBackground(bool isShow);
  void Describe(Fields& fields) override;

 private:
  void OnUpdate() override;

  Handle<Image> m_background;
  Handle<Node> m_image;
  float m_angle = 0;
};

// Fields, each optional: simpleImage (the dot), textImage (the badge with a text), text.
class TabBadge : public Component {
 public:
  void ShowSimpleBadge(bool isShow);
  void ShowTextBadge(bool isShow, std::string text);
  void Describe(Fields& fields) override;

 private:
  Handle<Node> m_simpleImage, m_textImage;
  Handle<Text> m_text;
};

// A row of page dots. Fields: dotsContainer, dotPrefab (the image that is copied), defaultColor, selectedColor.
class Pagination : public Component {
 public:
  Event<int> PageChanged;

  // Leaves no dot marked.
  void SetDotsCount(int count);
  int Page() const { return _currentPage; }
  void SetPage(int index);  // Also one that has no dot.
  void Describe(Fields& fields) override;

 private:
  std::vector<Handle<Image>> Dots() const;

  Handle<Node> _dotsContainer;
  Handle<Image> _dotPrefab;
  Color _defaultColor = Color::White(), _selectedColor = Color::Black();
  int _currentPage = 0;
};

// Blinks the image on its node.
class Caret : public Component {
  void OnUpdate() override;

  float m_timer = 0;
};

}  // namespace dotloom
