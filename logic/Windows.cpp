/*
 * Finds which window a screen point falls in, and saves and restores the window list through the
 * shared stored-layout helpers.
 */
#include "logic/Windows.h"

#include "library/OStream.h"
#include "logic/StoredLayout.h"

namespace tovak::brakken::logic {

namespace {

// One version byte and four 4-byte values, x and y of the position and then of the size: 17 bytes.
constexpr size_t kStoredWindowSize = 1 + 4 * 4;

} // namespace

void Window::write(io::OStream& stream) const { write_rectangle(stream, m_position, m_size); }

bool Window::read(io::IStream& stream) { return read_rectangle(stream, m_position, m_size, "A window"); }

// The element forms the stream's sequences look for.
static void write_value(io::OStream& stream, const Window& window) { window.write(stream); }
static bool read_value(io::IStream& stream, Window& window) { return window.read(stream); }

uint32_t Windows::index_at(const math::Point2<float>& point) const
{
    // Lower indices win where windows touch: with one spanning x 0 to 100 and the next 100 to 200,
    // a point at x = 100 gives 0.
    for (size_t i = 0; i < size(); ++i) {
        const Window& window = (*this)[i];
        if (point.x >= window.m_position.x && point.y >= window.m_position.y
            && point.x <= window.m_position.x + window.m_size.x && point.y <= window.m_position.y + window.m_size.y)
            return static_cast<uint32_t>(i);
    }
    return npos;
}

void Windows::write(io::OStream& stream) const { write_versioned_list(stream, *this); }

bool Windows::read(io::IStream& stream) { return read_versioned_list<Window>(stream, *this, kStoredWindowSize); }

} // namespace tovak::brakken::logic
