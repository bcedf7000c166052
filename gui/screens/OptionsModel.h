#pragma once
// The values behind the options screen: the five user settings (full screen, 3-D acceleration,
// custom cursors, sound and music volume) read from the user store, changed by the screen,
// applied to the running program and written back.
#include <memory>

namespace tovak::brakken::gui {

class ScreenSystem;

class OptionsModel {
public:
    // A setting missing from the user store is written with its default first; the volumes are
    // applied at once.
    explicit OptionsModel(ScreenSystem& system);
    ~OptionsModel();
    OptionsModel(const OptionsModel&) = delete;
    OptionsModel& operator=(const OptionsModel&) = delete;

    bool full_screen() const;
    bool acceleration_3d() const;
    bool custom_cursors() const;
    int sound_volume() const;
    int music_volume() const;

    // Stored only.
    void set_full_screen(bool on);
    void set_acceleration_3d(bool on);
    void set_custom_cursors(bool on);
    // Stored and applied at once (percent).
    void set_sound_volume(int percent);
    void set_music_volume(int percent);

    // The cursors are switched and all five values written to the store; then the screen mode is
    // switched, only when full screen or 3-D differed from the store, and the store is left saying
    // what the screen does.
    void apply();

private:
    struct Impl_;
    std::unique_ptr<Impl_> m_impl;
};

} // namespace tovak::brakken::gui
