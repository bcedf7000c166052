#pragma once
// The debugger output channel (OutputDebugString). Here it goes to stderr when enabled.
#include <string_view>

namespace platform {

void DebugOutput(std::string_view text); // narrow 1251 text, written as UTF-8
void EnableDebugOutput(bool on); // default: on when BRAKKEN_DEBUG_OUTPUT is set
bool IsDebugOutputEnabled();
// Tests capture the channel: every call also goes to `sink` while one is set.
using DebugSink = void (*)(std::string_view text, void* context);
void SetDebugSink(DebugSink sink, void* context);

} // namespace platform
