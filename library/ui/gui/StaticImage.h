#pragma once
// One picture in an image spot of the control's size: the image file of the skin path's "path"
// attribute, else the image resource whose id is the path.
#include "library/ui/gui/BasicStatic.h"

#include <memory>

namespace Engine {
class Image;
} // namespace Engine

namespace tovak::ui {

class StaticImage : public BasicStatic {
public:
    explicit StaticImage(const std::string& skin_path);
    StaticImage(Control& parent, const std::string& skin_path);
    ~StaticImage() override;

    void on_draw(Engine::Graphics& g) override;
    void on_dimensions_changed() override;

    // Shows the image (not owned); the control takes its size unless it is null.
    void set_image(Engine::Image* image);
    Size image_size() const;

private:
    void load();

    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace tovak::ui
