/*
 * Joins a control to the engine widget it owns: place, size and child list live in that widget,
 * and the methods here read or change them there. A control made from a skin path takes its
 * rectangle from the skin and then binds it to properties, whose updates come back through
 * set_position and set_dimensions. The engine's child list and the control's own parent pointer
 * are changed together by add_child and remove_from_parent, and the destructor undoes the links
 * both upwards and downwards.
 */
#include "library/ui/gui/Control.h"

#include "engine/graphics/Graphics.h"
#include "engine/widgets/WidgetManager.h"
#include "library/ThrowPoint.h"
#include "library/ui/Skin.h"
#include "library/ui/gui/ControlImpl.h"

namespace tovak::ui {

Control::Control() : m_widget(std::make_unique<Control_Impl_>(*this, std::string())) { }

Control::Control(const std::string& skin_path) : m_widget(std::make_unique<Control_Impl_>(*this, skin_path))
{
    apply_skin();
}

// The skin is applied before the child joins, so the parent's on_child_added sees it placed. The
// derived part of the child is not constructed yet at that moment.
Control::Control(Control& parent, const std::string& skin_path) : Control(skin_path) { parent.add_child(*this); }

Control::~Control()
{
    remove_from_parent();
    // Children that outlive their parent are left detached rather than pointing at it.
    const Engine::WidgetContainer::WidgetList children = m_widget->mWidgets;
    // Walks a copy, because each detached child takes itself out of mWidgets. Widgets that were
    // put into the tree without add_child fail the test and are passed over.
    for (Engine::Widget* child : children) {
        auto* impl = dynamic_cast<Control_Impl_*>(child);
        if (impl != nullptr && impl->m_parent == this)
            impl->m_owner.remove_from_parent();
    }
    m_widget.reset();
}

void Control::apply_skin()
{
    const std::string& path = m_widget->m_skin_path;
    if (path.empty())
        return;
    Skin* current = &control_skin();
    // Inside the base constructor: a derived class's adjust and changed hooks are not reached yet.
    set_position(current->position(path));
    set_dimensions(current->dimensions(path));
    // A path shared by many controls gets no holder: one stored position would otherwise move all
    // of them together.
    m_widget->m_multi_instances = current->value<bool>(path, "multi_instances");
    if (m_widget->m_multi_instances)
        return;
    // Frees a former holder before the new one is built; the assignment alone would build the new
    // one first.
    m_widget->m_property_holder.reset();
    m_widget->m_property_holder = std::make_unique<ControlPropertyHolder>(*this, path);
    // Needs the skin's place and size set above, which become the defaults of the properties.
    bind_control_place(*m_widget->m_property_holder, *this);
}

boost::shared_ptr<Control> Control::tooltip() { return {}; }
bool Control::is_editable() { return false; }
EventResult Control::accept_event(events::Event&) { return {}; }
EventResult Control::on_event(events::Event&) { return {}; }
void Control::on_draw(Engine::Graphics&) { }
bool Control::changed_areas(std::vector<Engine::Rect>&) { return false; }
void Control::on_child_added() { }
void Control::adjust_position(Point&) { }
void Control::on_position_changed() { }
void Control::adjust_dimensions(Size&) { }
void Control::on_dimensions_changed() { }
void Control::on_mouse_move(int, int) { }
void Control::on_mouse_enter() { }
void Control::on_mouse_leave() { }
void Control::on_left_press(int, int) { }
void Control::on_left_release(int, int) { }
void Control::on_left_double_click(int, int) { }
void Control::on_right_press(int, int) { }
void Control::on_right_release(int, int) { }
void Control::on_right_double_click(int, int) { }

void Control::add_child(Control& child)
{
    // A child that is already here is taken out and added again, so it ends up on top of its
    // siblings.
    child.remove_from_parent();
    m_widget->AddWidget(child.m_widget.get());
    child.m_widget->m_parent = this;
    on_child_added();
}

void Control::remove_from_parent()
{
    Control* parent = m_widget->m_parent;
    if (parent == nullptr)
        return;
    parent->m_widget->RemoveWidget(m_widget.get());
    m_widget->m_parent = nullptr;
}

Control* Control::parent() const { return m_widget->m_parent; }

Point Control::position() const { return {m_widget->mX, m_widget->mY}; }

Point Control::absolute_position() const
{
    const Engine::WidgetPoint point = m_widget->GetAbsolutePosition();
    return {point.mX, point.mY};
}

Size Control::dimensions() const { return {m_widget->mWidth, m_widget->mHeight}; }

void Control::set_position(const Point& point)
{
    if (point == position())
        return;
    Point adjusted = point;
    adjust_position(adjusted);
    // The hook may bring the point back to the present place. At (10, 10), a request for (15, 10)
    // that the hook turns into (10, 10) moves nothing and calls no changed hook.
    if (adjusted == position())
        return;
    m_widget->Move(adjusted.x, adjusted.y);
    on_position_changed();
}

void Control::set_dimensions(const Size& size)
{
    // A request for (-5, 20) becomes (0, 20) before the adjust hook sees it.
    Size clamped(size.width < 0 ? 0 : size.width, size.height < 0 ? 0 : size.height);
    if (clamped == dimensions())
        return;
    adjust_dimensions(clamped);
    if (clamped == dimensions())
        return;
    m_widget->Resize(m_widget->mX, m_widget->mY, clamped.width, clamped.height);
    on_dimensions_changed();
}

bool Control::contains(const Point& p) const
{
    const Point at = absolute_position();
    const Size size = dimensions();
    // At x 100 with width 50, pixels 100 to 149 are inside and 150 is not, so neighbours that
    // touch never share a pixel. An empty control contains nothing.
    return at.x <= p.x && p.x < at.x + size.width && at.y <= p.y && p.y < at.y + size.height;
}

void Control::set_visible(bool visible) { m_widget->SetVisible(visible); }
bool Control::is_visible() const { return m_widget->mVisible; }
void Control::set_enabled(bool enabled) { m_widget->SetDisabled(!enabled); }
bool Control::is_enabled() const { return !m_widget->mDisabled; }
void Control::mark_dirty() { m_widget->MarkDirty(); }
const std::string& Control::skin_path() const { return m_widget->m_skin_path; }
bool Control::is_multi_instance() const { return m_widget->m_multi_instances; }
ControlPropertyHolder* Control::property_holder() const { return m_widget->m_property_holder.get(); }

void Control::draw_at(Engine::Graphics& g, int x, int y)
{
    if (!m_widget->mVisible)
        return;
    Engine::TraversalFlags flags;
    if (m_widget->mWidgetManager != nullptr) {
        m_widget->mWidgetManager->InitTraversalFlags(flags);
    } else {
        // Outside a managed tree there is nobody to supply the flags, so the same full set serves
        // widgets above and below.
        flags.mIsAbove = true;
        flags.mAboveFlags = flags.mBelowFlags = Engine::WidgetFlag::Update | Engine::WidgetFlag::Draw
            | Engine::WidgetFlag::Clip | Engine::WidgetFlag::Mouse | Engine::WidgetFlag::Focus;
    }
    // Draw is forced on for this one walk; the saved flags must go back afterwards, or the widget
    // would stay drawable in the normal passes.
    const Engine::FlagsChange saved_flags = m_widget->mWidgetFlagsMod;
    m_widget->mWidgetFlagsMod.mAddFlags |= Engine::WidgetFlag::Draw;
    m_widget->mWidgetFlagsMod.mRemoveFlags &= ~Engine::WidgetFlag::Draw;
    // The walk narrows the clip rectangle as it goes: it works on a copy, so the caller's
    // translation, fast-stretch setting and clip all stay as they were.
    Engine::Graphics copy(g);
    // Replaces the caller's translation instead of adding to it, so x and y count from the origin
    // of the drawing target.
    copy.mTransX = static_cast<float>(x);
    copy.mTransY = static_cast<float>(y);
    m_widget->DrawTree(flags, &copy);
    m_widget->mWidgetFlagsMod = saved_flags;
}

Skin& control_skin()
{
    Skin* current = skin();
    if (current == nullptr)
        throw_runtime_error(__FILE__, __LINE__, "tovak::ui::control_skin", "No skin is loaded");
    return *current;
}

Control* control_of(const Engine::WidgetContainer* widget)
{
    // A null widget, or one of another class such as a plain engine widget, fails the cast and
    // gives null.
    const auto* impl = dynamic_cast<const Control_Impl_*>(widget);
    return impl != nullptr ? &impl->m_owner : nullptr;
}

} // namespace tovak::ui
