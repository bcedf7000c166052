#pragma once
// The interface layer's application: the engine application with the two configuration stores,
// a fixed-period update step that hands the queued window input to the screen system and runs
// the screen stack whatever the drawing rate, a throttle while the window is in the background,
// its own window procedure in front of the engine's, the interface layer's resource manager and
// the property managers. A game derives from it and supplies the screen system, the end
// condition and the close confirmation.
#include "engine/app/AppBase.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tovak::ui {

struct InputRecord;
class ResourceManager;
class ScreenSystem;
class UiPropertyManager;

class App : public Engine::AppBase {
public:
    App();
    // Puts the engine's window procedure back, takes every widget out of the widget manager,
    // saves the user store and drops the screen system.
    ~App() override;

    void CreateMainWindow() override;
    // The single-instance check, configuration, step period, engine start-up, the screen system
    // and the property files.
    void Init() override;
    // Logs that the running copy was asked to come to the front, then hands over to it.
    bool OnSecondInstance() override;
    // One engine frame, then the fixed steps that are due, then the background throttle.
    bool UpdateUntilFrame() override;

    // True when the application should shut down (checked after each frame's steps).
    virtual bool is_finished() = 0;
    // Makes the screen system (owned by the App from then on).
    virtual ScreenSystem* create_screen_system() = 0;
    // Whether a close request of the window may go on.
    virtual bool can_close() { return true; }

    ResourceManager* resource_manager() const;
    // The screen system; null until initialisation has made it.
    ScreenSystem* screen_system() const;
    UiPropertyManager& common_properties() const;
    UiPropertyManager& language_properties() const;
    // The step period in milliseconds (10 until initialisation reads "app/@dt").
    uint64_t update_interval() const;

    // Called from the game's constructor, before initialisation.
    void set_config_name(const std::string& name);
    void set_properties_file(const std::string& file);
    void set_second_properties_file(const std::string& file);

    // Writes the user store to its file now (as the end of the run does); false, logged, when it
    // cannot be written, or before initialisation has named the file.
    bool save_user_settings() const;

    // The configuration files (known once initialisation has run).
    std::string app_config_path() const;
    std::string user_config_path() const;
    std::string user_config_fallback_path() const;

    // Input records waiting for the next fixed step.
    size_t queued_input_count() const;
    // Fixed steps run since the start (the screen system's frames).
    uint64_t step_count() const;

    // The procedure the App installs on its main window.
    static intptr_t window_procedure(Engine::WindowHandle window, uint32_t message, uintptr_t wparam, intptr_t lparam);

protected:
    // Deletes the screen system before the application's own parts go (the game's session lives
    // in it and reaches them).
    void destroy_screen_system();

private:
    void run_fixed_steps();
    void run_demo_steps();
    void run_one_step();
    void deliver_queued_input();
    // While a demo is recorded or played: the step's input is written to it, or read from it.
    void sync_demo_input(std::vector<InputRecord>& records);
    void throttle_when_inactive();
    intptr_t handle_message(Engine::WindowHandle window, uint32_t message, uintptr_t wparam, intptr_t lparam);

    struct Impl_;
    std::unique_ptr<Impl_> m_impl;
};

// Services of the running application for the options and menu screens.
void switch_screen_mode(bool windowed, bool use_3d);
void enable_custom_cursors(bool on);
bool is_3d_supported();
bool is_3d_accelerated();
// Writes the user store through the running application, at once (false when it cannot).
bool save_user_settings();

} // namespace tovak::ui
