/*
 * Registers a static function together with the object's address as the debug sink, gathers all
 * text in one string and clears the sink at the end, so two captures must not overlap.
 */
#pragma once
// Collects what the error and warning loggers write while it lives.
#include "platform/DebugOutput.h"

#include <string>
#include <string_view>

namespace coretest {

class LogCapture {
public:
    LogCapture() { platform::SetDebugSink(&LogCapture::sink, this); }
    ~LogCapture() { platform::SetDebugSink(nullptr, nullptr); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    bool contains(const std::string& text) const { return m_text.find(text) != std::string::npos; }
    const std::string& text() const { return m_text; }

private:
    static void sink(std::string_view text, void* self) { static_cast<LogCapture*>(self)->m_text += text; }
    std::string m_text;
};

} // namespace coretest
