// A text parted from its pairs of tags, so that it can be cut anywhere and each piece given its own tags back.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace dotloom {

// One tagged span.
struct TagWord {
  std::string OpenTag;
  std::string CloseTag;
  size_t begin = 0, end = 0;  // The bytes of the plain text that it holds.
};

struct TaggedText {
  std::string plain;
  std::vector<TagWord> spans;  // In the order in which they open.
  // For each byte of the text as given, and for its end, the place in the plain text.
  std::vector<size_t> plainOffsets;
};

// A tag without a partner stays in the plain text.
TaggedText DeleteTags(std::string_view text);
// A range of the plain text with its tags. A span that reaches beyond the range is opened and closed within it.
std::string ReturnTags(const TaggedText& text, size_t begin, size_t end);

}  // namespace dotloom
