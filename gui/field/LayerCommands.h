#pragma once
// The still bottom of the field's drawing kept, on the 3-D path, as the commands the device
// recorded for it: recorded again in a later frame's scene, they make the pixels drawing it anew
// would make, whatever lay under them, while the device compares the scene with the last one and
// draws only where they differ.
#include "platform/Direct3D.h"

#include <cstdint>

namespace Engine {
class D3DInterface;
class Image;
} // namespace Engine

namespace tovak::brakken::gui {

class LayerCommands {
public:
    // Whether the picture is drawn through a device that keeps commands.
    static bool can_keep(Engine::Image& image);
    // Notes where the field's drawing begins in the frame's scene; false when it cannot be kept.
    bool mark(Engine::Image& image);
    // Keeps what was drawn since the mark; false (and nothing kept) when it cannot.
    bool take(Engine::Image& image);
    // Records the kept drawing again; false when there is none or the device let it go.
    bool put(Engine::Image& image) const;
    void clear();
    bool empty() const { return m_stamp == 0; }

private:
    static Engine::D3DInterface* renderer(Engine::Image& image);

    platform::dd::Device3D::SceneMark m_mark;
    bool m_marked = false;
    uint64_t m_stamp = 0;
    const Engine::Image* m_image = nullptr;
};

} // namespace tovak::brakken::gui
