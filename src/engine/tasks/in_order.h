// A thread of its own for the jobs that must run one at a time, in the order they were posted: the writes that
// nobody waits for. Jobs still queued when the program ends are run before it exits.
#pragma once

#include <functional>

namespace dotloom::InOrder {

void Post(std::function<void()> job);
// Blocks until every job posted so far has ended; at once on that thread itself.
void Drain();
bool OnItsThread();

}  // namespace dotloom::InOrder
