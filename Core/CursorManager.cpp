/*
 * Loads the cursor pictures, remembers the chosen one and draws it at the mouse, or passes the
 * choice on to the engine's cursor. A kind indexes kKinds, whose names serve both as file names
 * and as keys of m_cursors, so set_cursor and draw reach a picture through cursor_name. Pictures
 * must be loaded before set_cursor can choose one. m_current points into the map without owning,
 * which is why load_cursors resets it before emptying the map.
 */
#include "Core/CursorManager.h"

#include "engine/app/AppBase.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Image.h"
#include "library/Logger.h"
#include "library/ui/ConfigValue.h"
#include "library/ui/Skin.h"

#include <boost/make_shared.hpp>
#include <ostream>

namespace tovak::brakken {

namespace {

ui::ConfigValueReadOnly<bool> g_cursor_pos("debug/@cursor_pos", false);

struct KindEntry {
    const char* name;
    int system_cursor;
};

// Kinds 0 to 12.
constexpr KindEntry kKinds[] = {
    {"pointer", 0},
    {"candle", 1},
    {"match", 1},
    {"lock_open", 1},
    {"lock", 1},
    {"magnify", 1},
    {"attach", 1},
    {"turn_on", 1},
    {"turn_off", 1},
    {"ghost_inside", 1},
    {"ghost_outside", 0},
    {"hand", 1},
    {"dragging", 2},
};
constexpr int kKindCount = static_cast<int>(sizeof(kKinds) / sizeof(kKinds[0]));
// A system cursor number, not a kind: kind 11 is the hand.
constexpr int kNoCursor = 11;

bool known(int kind) { return kind >= 0 && kind < kKindCount; }

// Leaves offset untouched and returns false without a skin or an entry, so that load_cursor can
// fall back to the centre.
bool skin_offset(const std::string& path, math::Point2<int>& offset)
{
    ui::Skin* skin = ui::skin();
    if (!skin || !skin->value_exist(path, "offset"))
        return false;
    offset = skin->offset(path);
    return true;
}

} // namespace

int CursorManager::SystemCursor::cursor() const { return Engine::gApplication ? Engine::gApplication->GetCursor() : 0; }

void CursorManager::SystemCursor::set_cursor(int number)
{
    if (Engine::gApplication)
        Engine::gApplication->SetCursor(number);
}

CursorManager::CursorManager(SystemCursor* system) : m_system(system) { }

CursorManager::SystemCursor& CursorManager::engine_cursor() const
{
    // It holds no state, so one object serves every manager that was given no system cursor.
    static SystemCursor application;
    return m_system ? *m_system : application;
}

const char* CursorManager::cursor_name(int kind) { return known(kind) ? kKinds[kind].name : ""; }

int CursorManager::system_cursor(int kind) { return known(kind) ? kKinds[kind].system_cursor : kNoCursor; }

// Not an exact inverse of system_cursor: candle maps to 1, but 1 maps back to hand.
int CursorManager::kind_for_system_cursor(int number)
{
    switch (number) {
    case 1:
        return hand;
    case 2:
        return dragging;
    case kNoCursor:
        return none;
    default:
        return pointer;
    }
}

void CursorManager::set_custom_cursors(bool on)
{
    if (m_custom == on)
        return;
    // Must be set before loading: load_cursors ends with set_cursor, which would otherwise address
    // the engine's cursor.
    m_custom = on;
    if (on)
        load_cursors();
    else
        m_current = nullptr;
}

void CursorManager::load_cursors()
{
    m_current = nullptr;
    m_cursors.clear();
    for (int kind = 0; kind < kKindCount; ++kind)
        load_cursor(kKinds[kind].name);
    set_cursor(pointer);
}

void CursorManager::load_cursor(const std::string& name)
{
    auto data = boost::make_shared<CursorData>();
    // Stored before the picture is loaded, so a failed load still leaves an entry: set_cursor
    // finds the kind, and draw shows no picture for it.
    m_cursors[name] = data;
    data->image = core::load_image_file("data/gui/cursors/" + name, false);
    if (!data->image)
        return;
    math::Point2<int> offset;
    const std::string path = "menu/cursors/" + name;
    // A lookup that was set replaces the skin entirely; when it returns false the centre is used,
    // so a 32 x 32 cel gets the hot spot 16, 16.
    if (m_offset_lookup ? m_offset_lookup(path, offset) : skin_offset(path, offset)) {
        data->hot_x = offset.x;
        data->hot_y = offset.y;
    } else {
        data->hot_x = data->image->GetCelWidth() / 2;
        data->hot_y = data->image->GetCelHeight() / 2;
    }
}

void CursorManager::set_cursor(int kind)
{
    if (kind != none && !known(kind)) {
        warning_log << "CursorManager: no cursor of kind " << kind << std::endl;
        kind = none;
    }
    if (!m_custom) {
        engine_cursor().set_cursor(system_cursor(kind));
        return;
    }
    auto found = m_cursors.find(cursor_name(kind));
    if (found == m_cursors.end()) {
        m_current = nullptr;
        m_kind = none;
        return;
    }
    m_current = found->second.get();
    m_kind = kind;
}

boost::shared_ptr<CursorManager::CursorData> CursorManager::current_cursor() const
{
    // Searches by m_kind rather than m_current, so it can still give a picture after custom
    // cursors are turned off.
    auto found = m_cursors.find(cursor_name(m_kind));
    return found == m_cursors.end() ? boost::shared_ptr<CursorData>() : found->second;
}

math::Point2<int> CursorManager::current_hot_spot() const
{
    const boost::shared_ptr<CursorData> data = current_cursor();
    return data ? math::Point2<int>(data->hot_x, data->hot_y) : math::Point2<int>();
}

void CursorManager::draw(Engine::Graphics& graphics)
{
    // Cleared even when nothing will be drawn, so drawn_areas does not report an earlier frame.
    m_drawn.clear();
    if (!m_custom)
        return;
    const CursorData* shown = m_current;
    const int number = engine_cursor().cursor();
    // Overrides the picture for this draw only; m_current is kept and shows again once the engine
    // returns to 0.
    if (number != 0) {
        auto found = m_cursors.find(cursor_name(kind_for_system_cursor(number)));
        if (found != m_cursors.end())
            shown = found->second.get();
    }
    if (shown && shown->image) {
        const int x = m_mouse.x - shown->hot_x, y = m_mouse.y - shown->hot_y;
        graphics.DrawImage(shown->image.get(), x, y);
        m_drawn.emplace_back(x, y, shown->image->GetWidth(), shown->image->GetHeight());
    }
    if (g_cursor_pos.value()) {
        // The arms reach 5 pixels to each side of the mouse, which makes 5 + 1 + 5 = 11.
        m_drawn.emplace_back(m_mouse.x - 5, m_mouse.y - 5, 11, 11);
        graphics.SetColor(Engine::Color(0, 0, 0, 255));
        graphics.DrawLine(m_mouse.x - 5, m_mouse.y, m_mouse.x + 5, m_mouse.y);
        graphics.DrawLine(m_mouse.x, m_mouse.y - 5, m_mouse.x, m_mouse.y + 5);
    }
}

} // namespace tovak::brakken
