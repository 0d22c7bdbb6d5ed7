// What the board component's files share: the material property that fades a layer, and the order in which
// the layers draw.
#pragma once

namespace dotloom {

constexpr char kAlpha[] = "_Alpha";
constexpr int kGrayQueue = 3000, kGridQueue = 3001, kHighlightQueue = 3001, kNumbersQueue = 3002, kResultQueue = 3003,
              kUpperQueue = 3004, kColouredQueue = 3005;

}  // namespace dotloom
