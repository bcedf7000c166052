#pragma once
// The run's trace of the game (when the platform's trace switch is on): the first frame, each
// screen that comes on top (by class) and when it is first shown, with pictures of the first and
// last frame of each top screen and of every 30th frame.
#include "platform/FrameBuffer.h"

#include <cstdint>
#include <string>

namespace tovak::screens {
class Screen;
}

namespace tovak::brakken {

class GameTrace {
public:
    // The top screen after a frame step (null for none).
    void top_screen(const tovak::screens::Screen* screen);
    // A frame was presented while `screen` was on top.
    void frame_presented(const platform::FrameView& frame);
    // The run ends: the last frame's picture.
    void finish();

    // The class of a screen as the trace names it ("" for none).
    static std::string class_name(const tovak::screens::Screen* screen);

private:
    void write_frame(const platform::FrameView& frame, uint64_t number, const std::string& screen, const char* which);

    std::string m_top; // at the last frame step
    std::string m_shown; // at the last presented frame
    bool m_top_changed = false; // since the last presented frame
    uint64_t m_frames = 0;
    platform::FrameBuffer m_last; // the last presented frame, kept while pictures are written
    std::string m_last_screen;
};

} // namespace tovak::brakken
