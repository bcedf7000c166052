#pragma once
// How many times each operation of the display layer was called. Every thread counts in counters
// of its own, without a lock or a locked instruction (the 3-D device enters a call for every state
// change and primitive of a frame); a count asked for is the sum over the threads.
#include <string_view>

namespace platform::dd {

// Counts one call of the operation `name`, a string literal (its address finds its counter).
void CountCall(const char* name);
// The calls of `name` counted since the last reset, by every thread.
int CountedCalls(std::string_view name);
// Sets every count to 0 (while no call is under way).
void ResetCallCounts();

} // namespace platform::dd
