#pragma once
// What the input events read: the cursor position on the screen and which keys are down. The
// screen system owns one and updates it as window messages arrive.
#include "library/Geometry.h"

#include <array>
#include <cstdint>

namespace tovak::ui {

class Input {
public:
    virtual ~Input() = default;

    void set_position(int x, int y) { m_position = {x, y}; }
    math::Point2<int> position() const { return m_position; }
    // Codes outside 0-255 are ignored.
    void set_key_down(int key, bool down)
    {
        if (key >= 0 && key < 256)
            m_keys[static_cast<size_t>(key)] = down ? 1 : 0;
    }
    bool is_key_down(int key) const { return key >= 0 && key < 256 && m_keys[static_cast<size_t>(key)] != 0; }

private:
    math::Point2<int> m_position;
    std::array<uint8_t, 256> m_keys{};
};

} // namespace tovak::ui
