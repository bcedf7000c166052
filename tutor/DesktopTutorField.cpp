/*
 * Gives the tutor its view of the running game by forwarding each request to the game desktop, its
 * game, its interface panel or its lighting. Nothing is cached, so every answer reflects the
 * moment of the call. The boxes of the task list, fouls and time come from the skin's layout,
 * while the tip button's box comes from the live interface. Callers get the adapter only as a
 * TutorField, through the factory at the end.
 */
#include "tutor/DesktopTutorField.h"

#include "gui/field/GameDesktop.h"
#include "gui/field/Interface.h"
#include "gui/render/Lighting.h"
#include "library/ui/Skin.h"
#include "logic/Game.h"

namespace tovak::brakken::tutor {

namespace {

// A part of the panel by its skin path: its position and size.
math::Box2 skin_box(const std::string& path)
{
    // The skin is dereferenced unchecked, so it must have been created before a box is asked for.
    tovak::ui::Skin& skin = *tovak::ui::skin();
    const math::Point2<int> at = skin.position(path);
    const math::Dimensions2<int> size = skin.dimensions(path);
    // The box holds corners, not a size: a part at (10, 20) measuring 30 by 40 gives {10, 20, 40,
    // 60}.
    return {at.x, at.y, at.x + size.width, at.y + size.height};
}

class DesktopTutorField : public TutorField {
public:
    explicit DesktopTutorField(gui::GameDesktop& desktop) : m_desktop(desktop) { }

    logic::Game* game() override { return &m_desktop.game(); }
    float game_time() const override { return m_desktop.game().game_time(); }
    void pause() override { m_desktop.game().pause(); }
    void resume() override { m_desktop.game().resume(); }
    float bad_click_error() const override { return m_desktop.game().bad_click_error(); }
    int32_t play_mode() const override { return m_desktop.game().play_mode(); }
    tovak::ui::Control& control() override { return m_desktop; }
    bool has_live_ghosts() const override { return m_desktop.has_live_ghosts(); }
    bool is_dyn_obj_window_open() const override { return m_desktop.is_dyn_obj_window_open(); }
    math::Box2 tasks_list_rect() const override { return skin_box("menu/game/interface/tasks_list"); }
    int32_t task_elements_count() const override { return m_desktop.interface().task_elements_count(); }
    // The panel's task lines stand still: each is at rest as soon as it is shown.
    int32_t task_element_coordinate(int32_t index) const override { return index < task_elements_count() ? 255 : 0; }
    math::Box2 fouls_rect() const override { return skin_box("menu/game/interface/fouls"); }
    math::Box2 time_rect() const override { return skin_box("menu/game/interface/time"); }
    math::Box2 tip_button_rect() const override { return m_desktop.interface().tip_button_rect(); }
    // An empty pointer means that this field has no separate tip button picture to offer.
    boost::shared_ptr<Engine::Image> tip_button_image() const override { return {}; }
    void add_light_point(const math::Point2<int>& point) override { m_desktop.lighting().add_light_point(point); }
    void remove_light_point(const math::Point2<int>& point) override { m_desktop.lighting().remove_light_point(point); }

private:
    // Held by reference and not owned: the desktop must outlive this object.
    gui::GameDesktop& m_desktop;
};

} // namespace

std::unique_ptr<TutorField> make_desktop_tutor_field(gui::GameDesktop& desktop)
{
    return std::make_unique<DesktopTutorField>(desktop);
}

} // namespace tovak::brakken::tutor
