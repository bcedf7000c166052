/*
 * Turns two streams of calls, the top screen after a step and the frames presented, into trace
 * lines and pictures. A new top screen is traced at once and raises a flag; the next valid frame
 * clears it, closing the old screen with the kept copy of the previous frame and opening the new
 * one with itself. That copy is replaced only after these pictures are written.
 */
#include "GameTrace.h"

#include "library/TypeName.h"
#include "library/ui/gui/ScreenStack.h"
#include "platform/Trace.h"

#include <cstdio>
#include <cstring>
#include <typeinfo>

namespace tovak::brakken {

std::string GameTrace::class_name(const tovak::screens::Screen* screen)
{
    if (screen == nullptr)
        return "";
    std::string name = type_name(typeid(*screen));
    for (const char* prefix : {"class ", "struct "})
        if (name.compare(0, std::strlen(prefix), prefix) == 0)
            name.erase(0, std::strlen(prefix));
    return name;
}

void GameTrace::top_screen(const tovak::screens::Screen* screen)
{
    if (!platform::TraceEnabled())
        return;
    // Screens are compared by class name, so one replaced by another of its class counts as no
    // change.
    const std::string name = class_name(screen);
    if (name == m_top)
        return;
    m_top = name;
    m_top_changed = true;
    platform::TraceLine("top " + (name.empty() ? std::string("none") : name));
}

void GameTrace::frame_presented(const platform::FrameView& frame)
{
    if (!platform::TraceEnabled() || !frame.IsValid())
        return;
    ++m_frames;
    if (m_frames == 1)
        platform::TraceLine("first frame");
    // A screen that came back on top before any frame showed another (a level's play screen
    // under its loading screen) is shown anew.
    if (m_top_changed) {
        // If the top changes between frames 30 and 31, the kept copy goes out as frame 30 "last"
        // under the old screen's name, then frame 31 as "first". Frame 1 has no predecessor to
        // write.
        m_top_changed = false;
        if (m_frames > 1)
            write_frame(m_last.View(), m_frames - 1, m_last_screen, "last");
        m_shown = m_top;
        platform::TraceLine("shown " + (m_shown.empty() ? std::string("none") : m_shown));
        write_frame(frame, m_frames, m_shown, "first");
    } else if (m_frames % 30 == 0) {
        write_frame(frame, m_frames, m_shown, "frame");
    }
    if (platform::TraceFramesEnabled()) {
        m_last = platform::FrameBuffer(frame.width, frame.height);
        for (int y = 0; y < frame.height; ++y)
            std::memcpy(&m_last.pixels[static_cast<size_t>(y) * frame.width], frame.Row(y),
                static_cast<size_t>(frame.width) * 4);
        m_last_screen = m_shown;
    }
}

void GameTrace::finish()
{
    if (m_frames > 0 && m_last.width > 0)
        write_frame(m_last.View(), m_frames, m_last_screen, "last");
    // A second call then writes nothing.
    m_frames = 0;
}

void GameTrace::write_frame(
    const platform::FrameView& frame, uint64_t number, const std::string& screen, const char* which)
{
    if (!platform::TraceFramesEnabled() || !frame.IsValid())
        return;
    // A screen of class "a::b::GameScreen" first shown at frame 42 gives
    // "frame-000042-GameScreen-first"; longer names are cut at 159 characters.
    const size_t colons = screen.rfind("::");
    const std::string short_name = colons == std::string::npos ? screen : screen.substr(colons + 2);
    char name[160];
    std::snprintf(name, sizeof(name), "frame-%06llu-%s-%s", static_cast<unsigned long long>(number),
        short_name.empty() ? "none" : short_name.c_str(), which);
    platform::TraceFrame(frame, name);
}

} // namespace tovak::brakken
