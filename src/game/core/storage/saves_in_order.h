// The saves that nobody waits for, as the autosave: encoded and written through the serializer on the thread of
// in-order writes, one after another. A save or load of the same file on another thread waits for them first.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "game/core/storage/serializer.h"

namespace dotloom::SavesInOrder {

// `save` saves `fileName` through the serializer, after every save posted before it. `keepsWritesBefore`: the save
// counts on the writes posted before it being on the disk first, as the removal of a work's files does on the lists
// that no longer name it; no whole write before it is then left out for one after it (see PostWhole). A save of a
// work's own file, which a later write of the index may name, passes false: an index write that it follows may still
// be left out, so that the work's file is not kept waiting behind an index that a newer one replaces.
void Post(const std::string& fileName, std::function<void()> save, bool keepsWritesBefore = true);
// As Post, for a write of the whole file from what the game holds at the call, such as the index or a list: where the
// next save of the same file is another such write, with no save that keeps the writes before it posted between
// them, this one is left out, since the later one carries all it would write. The saves after it are so not kept
// waiting behind a copy of the index that a newer copy replaces. Leaving one out only ever puts off a write of its
// file to a later turn, never a save of another file.
void PostWhole(const std::string& fileName, std::function<void()> save);
// As PostWhole, for a file whose whole content is `bytes` at the call, such as a copy of what the server sent: the
// file is written only when what it holds differs, so the same content costs a read and no wait for the disk. A
// failure is reported as the serializer's are. `written` runs on the main thread once the file holds the bytes, and
// not when it could not be written or a later post of the file took this one's place.
void PostIfChanged(const std::string& fileName, Bytes bytes, std::function<void()> written = {});
// Blocks until every save posted so far has been written.
void WaitForAll();
// Blocks until every save of `fileName` posted so far has been written: for a look at the disk that does not go
// through the serializer, such as whether the file is there.
void WaitFor(const std::string& fileName);
// As WaitFor, for every file under `folder`: before the folder is deleted, so that no save lands in it afterwards.
void WaitForUnder(const std::string& folder);
// Whether a save of `fileName` is posted and not yet written, without waiting: what the disk holds of it is older
// than what the game holds.
bool Pending(const std::string& fileName);
// Calls `then` on the main thread, at the start of a frame after every save posted so far has been written.
void AfterAll(std::function<void()> then);
// For a caller that acts on a save's success: calls `then` on the main thread once no save of `fileName` is on its
// way (at once when none is), with whether its last write landed. A save that a later one of the file took the place
// of is waited for through that later one, which carries what it would write.
void OnceWritten(const std::string& fileName, std::function<void(bool written)> then);
// For a quit, whose frames end before such calls come: lets every save posted so far land, then calls at once what
// AfterAll has waiting, and so on for what those calls post, as the next frames would have. Main thread only.
void RunAfterAllNow();

// While one lives on the main thread, the store's saves of a work that are not made on leaving it are written in
// order rather than at once: for the autosave, which nobody waits for.
class Unwaited {
 public:
  explicit Unwaited(bool unwaited = true);
  ~Unwaited();
  Unwaited(const Unwaited&) = delete;
  Unwaited& operator=(const Unwaited&) = delete;
  static bool Active();

 private:
  bool m_was;
};

// The copy is the writer's alone: nothing else may change it.
template <class T>
void Save(const std::string& fileName, std::shared_ptr<const T> copy) {
  PostWhole(fileName, [fileName, copy = std::move(copy)] { Serializer::SaveToFile(fileName, *copy); });
}

}  // namespace dotloom::SavesInOrder
