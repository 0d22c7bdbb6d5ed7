// Which saved works the my-works and in-progress lists show, and in which order. These are plain rules over the index
// rows, apart from any widget, so that the lists and their tests share them.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "game/saves/saved_work_info.h"

namespace dotloom {

class IViewableImage;

namespace SavedWorkRules {

using Rows = std::vector<std::shared_ptr<IViewableImage>>;
// Whether a row stands for its whole book.
using IsBookRow = std::function<bool(const SavedWorkInfo&)>;
// Whether the catalogue knows a picture.
using IsKnownPicture = std::function<bool(const std::string&)>;

// A book drops out of the in-progress list once this many of its pictures are finished.
inline constexpr int kFinishedBookPictures = 8;

// Every work except event pictures and meta works, one entry per book at the place of its newest row.
Rows MyWorks(const Rows& entries, const IsBookRow& isBook);
// The works still to be finished, except meta works, one entry per unfinished book.
Rows InProgress(const Rows& entries, const IsBookRow& isBook);
// Whether an empty in-progress list means that every work is finished, rather than that there are none.
bool AllCompleted(const Rows& entries, const Rows& shown, const IsKnownPicture& isKnown);

}  // namespace SavedWorkRules

}  // namespace dotloom
