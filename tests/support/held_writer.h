// For tests of what is written in order: the saves posted while the writer is held land only after it is let go.
#pragma once

#include "engine/tasks/in_order.h"

namespace dotloom {

using HeldWriter = InOrder::Hold;

}  // namespace dotloom
