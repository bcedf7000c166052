#pragma once
// The scene's lamps: one steady glow per "/effects/lamps/lamp<n>" of the skin, from lamp 0 to the
// first number without a position. Each glow is scaled and dimmed by its "scale" once, into a
// picture of its own, so drawing a lamp is one additive blit.
#include "gui/screens/MainMenuEffects.h"

#include <memory>
#include <vector>

namespace Engine {
class MemoryImage;
} // namespace Engine

namespace tovak::brakken::core {
class ImageCache;
} // namespace tovak::brakken::core

namespace tovak::ui {
class AnimationSpot;
class Skin;
} // namespace tovak::ui

namespace tovak::brakken::gui {

class MainMenuEffects::Lamps {
public:
    struct Entry {
        std::shared_ptr<ui::AnimationSpot> spot;
        std::shared_ptr<Engine::MemoryImage> picture; // the spot shows it but does not own it
    };

    Lamps(core::ImageCache& cache, ui::Skin& skin);
    ~Lamps();

    void update(float dt);
    void draw(Engine::Graphics& g);
    const std::vector<Entry>& entries() const { return m_lamps; }

private:
    std::vector<Entry> m_lamps;
};

} // namespace tovak::brakken::gui
