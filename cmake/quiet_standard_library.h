// Included before the rest of the standard library by every target: libstdc++ 12's std::stable_sort calls the
// deprecated std::get_temporary_buffer, and clang 19 reports that in the caller. The warning stays on for the
// project's own deprecations.
#pragma once

#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wdeprecated-declarations"
#include <algorithm>
#include <memory>
#pragma clang diagnostic pop
