#pragma once
// One picture (not owned): at scale 1 the part that fits the spot, otherwise the whole picture
// stretched from the spot's size.
#include "library/ui/gui/BasicSpot.h"

namespace Engine {
class Image;
} // namespace Engine

namespace tovak::ui {

class ImageSpot : public BasicSpot {
public:
    void set_image(Engine::Image* image) { m_image = image; }
    Engine::Image* image() const { return m_image; }
    void set_scale(float scale) { m_scale = scale; }
    math::Dimensions2<int> image_size() const;

protected:
    void draw_content(Engine::Graphics& g) override;

private:
    Engine::Image* m_image = nullptr;
    float m_scale = 1.0f;
};

} // namespace tovak::ui
