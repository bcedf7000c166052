#include "gui/screens/OptionsModel.h"

#include "library/ui/Config.h"
#include "library/ui/SoundHelper.h"
#include "library/ui/gui/App.h"

namespace tovak::brakken::gui {

namespace {

constexpr const char* kFullScreen = "screen/@full_screen";
constexpr const char* kAcceleration = "screen/@acceleration_3d";
constexpr const char* kCustomCursors = "screen/@custom_cursors";
constexpr const char* kSoundVolume = "sound/@volume";
constexpr const char* kMusicVolume = "music/@volume";

// The store's value, written with `missing` first when the key is not there; a text that does not
// convert is logged and gives way to `missing` too.
template <class T>
T read(const char* key, const T& missing)
{
    tovak::ui::Config& store = tovak::ui::user_config();
    if (!store.value_exist(key))
        store.set_value<T>(key, missing);
    return store.value_or_reset<T>(key, missing);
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
    : m_impl(new Impl_{system, read(kFullScreen, false), read(kAcceleration, true), read(kCustomCursors, true),
        read(kSoundVolume, 50), read(kMusicVolume, 50)})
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
    tovak::ui::Config& store = tovak::ui::user_config();
    const Impl_& d = *m_impl;
    if (d.full_screen != store.value<bool>(kFullScreen, false)
        || d.acceleration_3d != store.value<bool>(kAcceleration, false))
        tovak::ui::switch_screen_mode(!d.full_screen, d.acceleration_3d);
    tovak::ui::enable_custom_cursors(d.custom_cursors);
    store.set_value<bool>(kFullScreen, d.full_screen);
    store.set_value<bool>(kAcceleration, d.acceleration_3d);
    store.set_value<bool>(kCustomCursors, d.custom_cursors);
    store.set_value<int>(kSoundVolume, d.sound_volume);
    store.set_value<int>(kMusicVolume, d.music_volume);
}

} // namespace tovak::brakken::gui
