// The desktop's clipboard. With no window it is private to the process.
#pragma once

#include <string>

namespace dotloom::Clipboard {

std::string Text();
void SetText(const std::string& text);

}  // namespace dotloom::Clipboard
