#include "gui/screens/OptionsModel.h"

#include "gui/screens/PlayerOptions.h"
#include "library/ui/SoundHelper.h"
#include "library/ui/gui/App.h"

namespace tovak::brakken::gui {

namespace {

// The store's value, its default written first when the key is missing; a text that does not
// convert is logged and gives way to the default too.
template <class T>
T read(tovak::ui::UserConfigValue<T>& option)
{
    option.refresh();
    return option.value();
}

} // namespace

struct OptionsModel::Impl_ {
    ScreenSystem& system;
    bool full_screen;
    bool acceleration_3d;
    bool custom_cursors;
    int sound_volume;
    int music_volume;
};

OptionsModel::OptionsModel(ScreenSystem& system)
    : m_impl(new Impl_{system, read(options::full_screen), read(options::acceleration_3d),
        read(options::custom_cursors), read(options::sound_volume), read(options::music_volume)})
{
    tovak::ui::set_sound_volume(m_impl->sound_volume);
    tovak::ui::set_music_volume(m_impl->music_volume);
}

OptionsModel::~OptionsModel() = default;

bool OptionsModel::full_screen() const { return m_impl->full_screen; }
bool OptionsModel::acceleration_3d() const { return m_impl->acceleration_3d; }
bool OptionsModel::custom_cursors() const { return m_impl->custom_cursors; }
int OptionsModel::sound_volume() const { return m_impl->sound_volume; }
int OptionsModel::music_volume() const { return m_impl->music_volume; }

void OptionsModel::set_full_screen(bool on) { m_impl->full_screen = on; }
void OptionsModel::set_acceleration_3d(bool on) { m_impl->acceleration_3d = on; }
void OptionsModel::set_custom_cursors(bool on) { m_impl->custom_cursors = on; }

void OptionsModel::set_sound_volume(int percent)
{
    m_impl->sound_volume = percent;
    tovak::ui::set_sound_volume(percent);
}

void OptionsModel::set_music_volume(int percent)
{
    m_impl->music_volume = percent;
    tovak::ui::set_music_volume(percent);
}

void OptionsModel::apply()
{
    const Impl_& d = *m_impl;
    const bool switch_mode
        = d.full_screen != options::full_screen.value() || d.acceleration_3d != options::acceleration_3d.value();
    tovak::ui::enable_custom_cursors(d.custom_cursors);
    options::full_screen.set_value(d.full_screen);
    options::acceleration_3d.set_value(d.acceleration_3d);
    options::custom_cursors.set_value(d.custom_cursors);
    options::sound_volume.set_value(d.sound_volume);
    options::music_volume.set_value(d.music_volume);
    // Switched last: where the display cannot do what was chosen, the application writes what it
    // does over the choice.
    if (switch_mode)
        tovak::ui::switch_screen_mode(!d.full_screen, d.acceleration_3d);
}

} // namespace tovak::brakken::gui
