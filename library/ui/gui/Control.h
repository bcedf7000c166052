#pragma once
// The base of every control and screen surface of the interface layer. A control owns one engine
// widget (Control_Impl_), which places it in the widget tree, draws it and feeds it mouse calls
// that the control turns into its own virtual operations. Made from a skin path, it takes its
// place and size from the skin and, unless the path is shared by many controls, binds both to
// the "position" and "dimensions" properties of the path's group, so stored values win and live
// edits move it. Controls also take the interface layer's events (see EventDispatch.h).
#include "library/Geometry.h"
#include "library/ui/gui/Events.h"
#include "library/ui/gui/Vitality.h"

#include <boost/shared_ptr.hpp>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Graphics;
class Rect;
class WidgetContainer;
} // namespace Engine

namespace tovak::ui {

class Control_Impl_;
class Skin;
class ControlPropertyHolder;

using Point = math::Point2<int>;
using Size = math::Dimensions2<int>;

class Control : public VitalityInformer {
public:
    Control();
    explicit Control(const std::string& skin_path);
    Control(Control& parent, const std::string& skin_path);
    // Detaches from the parent, deletes the widget (and the property holder), then the vitality
    // record is marked dead.
    ~Control() override;

    virtual boost::shared_ptr<Control> tooltip();
    // Whether the visual property editing may pick this control.
    virtual bool is_editable();
    virtual EventResult accept_event(events::Event& event);
    virtual EventResult on_event(events::Event& event);
    virtual void on_draw(Engine::Graphics& g);
    // The parts of the control whose picture changed since it was last drawn, when it can tell
    // (see Engine::Widget::GetChangedAreas); false (the default) for the whole control.
    virtual bool changed_areas(std::vector<Engine::Rect>& areas);
    virtual void on_child_added();
    virtual void adjust_position(Point& point);
    virtual void on_position_changed();
    virtual void adjust_dimensions(Size& size);
    virtual void on_dimensions_changed();
    virtual void on_mouse_move(int x, int y);
    virtual void on_mouse_enter();
    virtual void on_mouse_leave();
    virtual void on_left_press(int x, int y);
    virtual void on_left_release(int x, int y);
    virtual void on_left_double_click(int x, int y);
    virtual void on_right_press(int x, int y);
    virtual void on_right_release(int x, int y);
    virtual void on_right_double_click(int x, int y);

    // Moves the child's widget here (on top of the earlier children) from its former parent.
    void add_child(Control& child);
    void remove_from_parent();
    Control* parent() const;

    // Relative to the parent widget.
    Point position() const;
    Point absolute_position() const;
    Size dimensions() const;
    void set_position(const Point& point);
    // Negative components become 0.
    void set_dimensions(const Size& size);
    // The left and top edges are inside, the right and bottom ones are not.
    bool contains(const Point& screen_point) const;

    void set_visible(bool visible);
    void hide() { set_visible(false); }
    bool is_visible() const;
    void set_enabled(bool enabled);
    void disable() { set_enabled(false); }
    bool is_enabled() const;
    void mark_dirty();

    const std::string& skin_path() const;
    bool is_multi_instance() const;
    // The property holder binding the place and size, null for a multi-instance path.
    ControlPropertyHolder* property_holder() const;

    // Draws the control with its subtree into the context with (x, y) as the translation, also
    // when the widget manager would not draw it now.
    void draw_at(Engine::Graphics& g, int x, int y);

    Control_Impl_& widget() const { return *m_widget; }

private:
    void apply_skin();

    std::unique_ptr<Control_Impl_> m_widget;
};

// The control owning a widget of the tree, null when the widget belongs to none.
Control* control_of(const Engine::WidgetContainer* widget);

// Whether the control belongs to the screen on top of its screen stack: the first control up the
// widget tree that the screen-root test answers for decides; false without one.
bool is_on_top_screen(const Control& control);
// The screen system's test of a screen's root control: -1 when the control is none, else 1 when
// its screen is on top, 0 when not.
using ScreenRootTest = int (*)(const Control& control);
void set_screen_root_test(ScreenRootTest test);

// The skin the controls read; raises "No skin is loaded" when there is none.
Skin& control_skin();

// The game screen's size in pixels, (0, 0) until the application sets it.
void set_screen_size(int width, int height);
Size screen_size();

} // namespace tovak::ui
