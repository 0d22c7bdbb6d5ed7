// The saves that nobody waits for, as the autosave: encoded and written through the serializer on the thread of
// in-order writes, one after another. A save or load of the same file on another thread waits for them first.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "game/core/storage/serializer.h"

namespace dotloom::SavesInOrder {

// `save` saves `fileName` through the serializer, after every save posted before it.
void Post(const std::string& fileName, std::function<void()> save);
// Blocks until every save posted so far has been written.
void WaitForAll();
// Blocks until every save of `fileName` posted so far has been written: for a look at the disk that does not go
// through the serializer, such as whether the file is there.
void WaitFor(const std::string& fileName);
// Whether a save of `fileName` is posted and not yet written, without waiting: what the disk holds of it is older
// than what the game holds.
bool Pending(const std::string& fileName);
// Calls `then` on the main thread, at the start of a frame after every save posted so far has been written.
void AfterAll(std::function<void()> then);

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
  Post(fileName, [fileName, copy = std::move(copy)] { Serializer::SaveToFile(fileName, *copy); });
}

}  // namespace dotloom::SavesInOrder
