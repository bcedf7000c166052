/*
 * Provides a skinned slider that reports its value to a callback as a whole percentage. All bars
 * share one registry and one listener: each takes a fresh id, and the listener uses that id to
 * find the bar whose callback must run.
 */
#include "library/ui/gui/Slidebar.h"

#include "engine/widgets/SliderListener.h"
#include "library/ui/Skin.h"
#include "library/ui/gui/Control.h"
#include "library/ui/gui/WidgetRegistry.h"

namespace tovak::ui {

class SlidebarNotice {
public:
    static void changed(Slidebar& bar, double value)
    {
        // The engine's value is a fraction and the cast cuts off decimals, so 0.756 is reported as
        // 75. Without a callback the change is ignored.
        if (bar.m_on_change)
            bar.m_on_change(static_cast<int>(value * 100.0));
    }
};

namespace impl {

class Listener : public Engine::SliderListener {
public:
    void OnSliderValueChanged(int id, double value) override
    {
        // An id with no registered bar gives null, and the notice is dropped.
        if (Slidebar* bar = Slidebar::find(id))
            SlidebarNotice::changed(*bar, value);
    }
};

} // namespace impl

namespace {

using Registry = WidgetRegistry<Slidebar, impl::Listener>;

Registry& TheRegistry()
{
    static Registry registry;
    return registry;
}

} // namespace

Slidebar* Slidebar::find(int id) { return TheRegistry().find(id); }

Engine::SliderListener& Slidebar::listener() { return TheRegistry().listener; }

Slidebar::Slidebar(Engine::WidgetContainer& parent, const std::string& skin_path)
    : Engine::Slider(control_skin().find_image(skin_path + "/track"), control_skin().image(skin_path + "/thumb"),
        ++TheRegistry().last_id, &TheRegistry().listener),
      m_skin_path(skin_path), m_parent(&parent)
{
    TheRegistry().enrol(mId, this, [this, &skin_path] {
        Skin& skin = control_skin();
        const auto place = skin.position(skin_path);
        const auto size = skin.dimensions(skin_path);
        Resize(place.x, place.y, size.width, size.height);
    });
    parent.AddWidget(this);
}

Slidebar::~Slidebar()
{
    // Erased first, so the shared listener can no longer find this bar while it is being taken
    // apart.
    TheRegistry().boxes.erase(mId);
    if (m_parent != nullptr && m_parent->HasWidget(this))
        m_parent->RemoveWidget(this);
}

void Slidebar::set_value(int percent) { SetValue(percent * 0.01); }

void Slidebar::Draw(Engine::Graphics* g) { Engine::Slider::Draw(g); }

} // namespace tovak::ui
