/*
 * Adapts the game desktop to the interface through which the tutor looks at the field and acts on
 * it. Queries go to the game, the interface panel, the lighting or a renderer at the moment of the
 * call, and nothing is cached here, so answers follow the desktop's current state. The tip
 * button's picture is the exception in kind: it is painted into a new image that belongs to the
 * caller.
 */
#include "gui/tutor/DesktopTutorField.h"

#include "engine/graphics/Graphics.h"
#include "engine/graphics/MemoryImage.h"
#include "gui/field/EditorInterface.h"
#include "gui/field/GameDesktop.h"
#include "gui/field/Interface.h"
#include "gui/render/Lighting.h"
#include "gui/render/ObjRenderer.h"
#include "library/ui/gui/ImageTextPushButton.h"
#include "logic/Game.h"
#include "logic/MaterialObj.h"
#include "logic/Shape.h"

#include <boost/make_shared.hpp>

namespace tovak::brakken::tutor {

namespace {

// Holds only a reference, so the desktop must outlive this object.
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
    bool is_editor_open() const override
    {
        // The editor may be absent, hence the null test. A marking mode other than play counts as
        // open by itself, even with no editor or a hidden one.
        const gui::EditorInterface* editor = m_desktop.editor();
        return m_desktop.game().marking_mode() != logic::Game::kMarkingPlay
            || (editor != nullptr && editor->is_visible());
    }
    math::Box2 tasks_list_rect() const override { return m_desktop.interface().tasks_list_rect(); }
    int32_t task_elements_count() const override { return m_desktop.interface().task_elements_count(); }
    // A line's alpha: 255 once it has faded in.
    int32_t task_element_coordinate(int32_t index) const override
    {
        // An index outside the current list, such as -1 or the count itself, gives 0 and never
        // reaches the interface.
        return index >= 0 && index < task_elements_count() ? m_desktop.interface().task_element_alpha(index) : 0;
    }
    math::Box2 fouls_rect() const override { return m_desktop.interface().fouls_rect(); }
    math::Box2 time_rect() const override { return m_desktop.interface().time_rect(); }
    math::Box2 tip_button_rect() const override { return m_desktop.interface().tip_button_rect(); }
    bool is_tip_button_shown() const override { return m_desktop.interface().tip_button().is_visible(); }
    // The button's picture as it is drawn, at the button's size.
    boost::shared_ptr<Engine::Image> tip_button_image() const override
    {
        const tovak::ui::ImageTextPushButton& button = m_desktop.interface().tip_button();
        Engine::Image* image = button.image();
        const tovak::ui::Size size = button.dimensions();
        // Without a picture or with an empty size there is nothing to paint, and the caller gets a
        // null pointer it has to check for.
        if (image == nullptr || size.width <= 0 || size.height <= 0)
            return {};
        auto copy = boost::make_shared<Engine::MemoryImage>();
        copy->Create(size.width, size.height);
        // The new image must start out blank, because the picture is drawn over whatever the
        // pixels hold.
        copy->ClearBits();
        Engine::Graphics g(copy.get());
        // Stretched to the button's size, so the copy can differ in size from the source picture.
        g.DrawImage(image, 0, 0, size.width, size.height);
        return copy;
    }
    ObjectView object_view(const logic::MaterialObj& obj) const override
    {
        ObjectView view;
        // An object whose shape is missing or not ready yields the view as default-constructed;
        // drawn is set only past this point.
        if (!obj.m_shape || !obj.m_shape->is_ready())
            return view;
        view.drawn = true;
        view.box = obj.m_shape->drawn_rect();
        // The cast gives null when there is no renderer or it is of another kind. The view then
        // still says drawn and carries the box, but image and at keep their defaults.
        if (const auto renderer = boost::dynamic_pointer_cast<gui::ObjRenderer>(m_desktop.renderer_of(&obj))) {
            const gui::ObjDrawer& drawer = renderer->drawer();
            view.image = drawer.image();
            // The casts cut towards zero: 12.9 becomes 12 and -0.5 becomes 0.
            view.at = {static_cast<int>(drawer.position().x), static_cast<int>(drawer.position().y)};
        }
        return view;
    }
    // The point is the only handle passed on, so a light is taken back by naming the point it was
    // added with.
    void add_light_point(const math::Point2<int>& point) override { m_desktop.lighting().add_light_point(point); }
    void remove_light_point(const math::Point2<int>& point) override { m_desktop.lighting().remove_light_point(point); }

private:
    gui::GameDesktop& m_desktop;
};

} // namespace

// The caller owns the returned field and must drop it before the desktop goes away.
std::unique_ptr<TutorField> make_desktop_tutor_field(gui::GameDesktop& desktop)
{
    return std::make_unique<DesktopTutorField>(desktop);
}

} // namespace tovak::brakken::tutor
