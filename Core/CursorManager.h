#pragma once
// The game's mouse cursors: one picture with a hot spot per cursor kind, drawn over the screen
// each frame while custom cursors are on; while they are off, each kind maps to one of the
// engine's system cursors.
#include "Core/ImageLoader.h"
#include "engine/types/Rect.h"
#include "library/Geometry.h"

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Engine {
class Graphics;
}

namespace tovak::brakken {

class CursorManager {
public:
    // Kinds -1 (none) to 12; see cursor_name.
    enum Kind : int { none = -1, pointer = 0, hand = 11, dragging = 12 };

    struct CursorData {
        core::SharedImage image; // empty when the file did not load
        int32_t hot_x = 0, hot_y = 0; // the pixel that lies at the mouse position
    };

    // The engine's system cursor: 0 arrow, 1 hand, 2 drag, 11 none.
    class SystemCursor {
    public:
        virtual ~SystemCursor() = default;
        // The application's, or 0 and nothing without one.
        virtual int cursor() const;
        virtual void set_cursor(int number);
    };

    // Whether the skin gives the path an offset, and which.
    using OffsetLookup = boost::function<bool(const std::string& path, math::Point2<int>& offset)>;

    // Talks to the application's system cursor, or to `system` (not owned).
    explicit CursorManager(SystemCursor* system = nullptr);

    // Without a lookup of its own the manager asks the main skin; a path without an offset there
    // gives the picture's centre.
    void set_offset_lookup(OffsetLookup lookup) { m_offset_lookup = std::move(lookup); }

    void set_mouse_position(int x, int y) { m_mouse = {x, y}; }
    bool custom_cursors() const { return m_custom; }
    // On: the pictures are loaded anew and the pointer chosen; off: no picture is current.
    void set_custom_cursors(bool on);
    void load_cursors();
    void load_cursor(const std::string& name);
    // Custom cursors on: the kind's picture becomes current (none when it has no entry); off: the
    // kind's system cursor is set. A kind outside -1..12 acts as -1.
    void set_cursor(int kind);
    int kind() const { return m_kind; }

    boost::shared_ptr<CursorData> current_cursor() const;
    math::Point2<int> current_hot_spot() const;
    // The current picture at the mouse, or the "hand" or "dragging" one while the engine shows its
    // hand or drag cursor; a cross at the mouse when "debug/@cursor_pos" is on.
    void draw(Engine::Graphics& graphics);
    // Where the last draw may have written: the picture's rectangle and the cross's.
    const std::vector<Engine::Rect>& drawn_areas() const { return m_drawn; }

    // "" for -1 and for kinds out of range.
    static const char* cursor_name(int kind);
    static int system_cursor(int kind);
    static int kind_for_system_cursor(int number);

private:
    SystemCursor& engine_cursor() const;

    bool m_custom = false;
    math::Point2<int> m_mouse;
    int32_t m_kind = none;
    CursorData* m_current = nullptr;
    std::map<std::string, boost::shared_ptr<CursorData>> m_cursors;
    SystemCursor* m_system;
    OffsetLookup m_offset_lookup;
    std::vector<Engine::Rect> m_drawn;
};

} // namespace tovak::brakken
