#pragma once
// The darkness of a dark level and the light in it: the light sources the player has lit, the
// torch that follows the mouse while the player holds "torch", and the tutor's light points. The
// software path cuts fully transparent holes into a darkness picture where a light picture is
// bright enough; the accelerated path adds the lights onto a light map that multiplies the scene.
// The overlay is rebuilt only when a light changes; each frame adds at most the torch, and the
// torch's overlay takes back from the light map only the rectangle the torch lit last frame.
#include "Core/ImageCache.h"
#include "engine/types/Rect.h"
#include "library/Geometry.h"

#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>
#include <list>
#include <string>
#include <vector>

namespace Engine {
class Graphics;
class Image;
class MemoryImage;
} // namespace Engine

namespace tovak::brakken::logic {
class MaterialObj;
}

namespace tovak::brakken::gui {

class FieldServices;

class Lighting {
public:
    // Inactive until a darkness is set.
    explicit Lighting(FieldServices* desktop);
    ~Lighting();
    Lighting(const Lighting&) = delete;
    Lighting& operator=(const Lighting&) = delete;

    // The level's darkness picture (an image file name); one that does not load leaves the part
    // inactive. The first one also reads the software darkness picture, without which the part
    // stays inactive too.
    void set_darkness(const std::string& file_name);
    // Collects the level's light sources; the field calls it when the level's objects are ready.
    void on_init_game_objs();
    void on_light_source_changed(const boost::weak_ptr<logic::MaterialObj>& obj);
    void add_light_point(const math::Point2<int>& point);
    void remove_light_point(const math::Point2<int>& point);
    void draw(Engine::Graphics& g);

    bool is_active() const { return m_darkness != nullptr; }
    // The overlay as last built (without the torch).
    const boost::shared_ptr<Engine::MemoryImage>& light_map() const { return m_light_map; }
    // The light map with the torch, as last drawn.
    const boost::shared_ptr<Engine::MemoryImage>& torch_map() const { return m_torch_map; }
    size_t lights_count() const { return m_lights.size(); }
    int rebuilds() const { return m_rebuilds; }

private:
    struct Light {
        boost::weak_ptr<logic::MaterialObj> obj;
        math::Point2<int> position;
        // The light picture's path and the name it was made from (the object's own light picture
        // or its presentation's), kept so that frames build no paths.
        std::string picture_name;
        bool own_picture = false;
        std::string picture_path;
    };

    void rebuild();
    // The light picture of a lit light source and where its top-left lands; null when it has none.
    Engine::Image* light_of(Light& light, const logic::MaterialObj& obj, math::Point2<int>& position);
    const std::string& point_light_path();
    bool lights_moved();
    // Places a light picture with its top-left at (x, y) onto the overlay; answers the part of
    // the overlay it covered (empty when none).
    Engine::Rect apply(Engine::MemoryImage& overlay, Engine::Image* light, int x, int y);
    // The torch's overlay made equal to the light map again.
    void restore_torch_map();
    // The torch map's part under the torch copied into the patch; false when the torch covers none.
    bool make_torch_patch();
    bool software_now() const;

    FieldServices* m_desktop;
    bool m_software;
    boost::shared_ptr<Engine::MemoryImage> m_darkness;
    boost::shared_ptr<Engine::MemoryImage> m_software_darkness; // read with the first darkness
    bool m_software_darkness_read = false;
    boost::shared_ptr<Engine::MemoryImage> m_light_map;
    boost::shared_ptr<Engine::MemoryImage> m_torch_map;
    boost::shared_ptr<Engine::MemoryImage> m_torch_patch; // the torch map under the torch, drawn each frame
    core::ImageCache m_image_cache;
    std::vector<Light> m_lights;
    std::list<math::Point2<int>> m_light_points;
    std::string m_point_light_path; // made at the first use
    // Where the torch's overlay differs from the light map; it is whole stale after a rebuild.
    Engine::Rect m_torch_rect;
    bool m_torch_map_stale = true;
    int m_rebuilds = 0;
};

} // namespace tovak::brakken::gui
