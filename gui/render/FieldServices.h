#pragma once
// What the renderers ask of the game field that owns them: the running game, the field's image
// cache, the game time, its list of renderers and its tip reaction. The game field implements it;
// tests implement it over a headless game.
#include <boost/shared_ptr.hpp>
#include <vector>

namespace tovak::brakken::logic {
class Game;
class MaterialObj;
} // namespace tovak::brakken::logic

namespace tovak::brakken::core {
class ImageCache;
}

namespace tovak::brakken::gui {

class BasicRenderer;

class FieldServices {
public:
    virtual ~FieldServices() = default;

    virtual logic::Game& game() = 0;
    // The pictures the renderers draw; it may be asked from the level-loading thread too.
    virtual core::ImageCache& image_cache() = 0;
    // The running game's time, in seconds.
    virtual float game_time() const = 0;
    // Appends a renderer to the field's draw list; the field drops it once it is finished.
    virtual void add_renderer(const boost::shared_ptr<BasicRenderer>& renderer) = 0;
    // The field's shared pointer holding that renderer; empty when the list does not hold it.
    virtual boost::shared_ptr<BasicRenderer> find_renderer(const BasicRenderer* renderer) const = 0;
    // The tip reaction for those objects: their renderers twinkle and the view scrolls to them.
    virtual void show_tip(const std::vector<logic::MaterialObj*>& objs) = 0;
    // Whether finished pictures land on sub-pixel positions ("screen/@acceleration_3d" of the user
    // store, false when missing); the field reads it once per drawing pass.
    virtual bool acceleration_3d() const = 0;
};

} // namespace tovak::brakken::gui
