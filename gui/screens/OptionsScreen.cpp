/*
 * Joins the controls of the options dialog to the options model. A moved slider or a toggled box
 * runs its callback, which sets one value in the model and then calls apply, so the running
 * program and the user store follow each change. The other way round, on_enabled copies the
 * model's values into the controls. OK and Escape meet in answer, which saves the store to disk
 * and passes the choice to the receiver. The titles are drawn by hand from skin keys under one
 * root.
 */
#include "gui/screens/OptionsScreen.h"

#include "engine/graphics/Font.h"
#include "engine/graphics/Graphics.h"
#include "gui/screens/CreditsScreen.h"
#include "gui/screens/ScreenSystem.h"
#include "gui/screens/SessionController.h"
#include "gui/screens/WavePushScreenEffect.h"
#include "library/ui/Skin.h"
#include "library/ui/SoundHelper.h"
#include "library/ui/gui/App.h"
#include "library/ui/gui/ControlImpl.h"
#include "library/ui/gui/ScreenControl.h"

#include <boost/make_shared.hpp>

namespace tovak::brakken::gui {

namespace {

const std::string kOptionsRoot = "menu/options-screen";

} // namespace

OptionsScreen::OptionsScreen(ScreenSystem& system)
    : BasicModalScreen(system, kOptionsRoot), m_model(system), m_ok(control(), kOptionsRoot + "/ok"),
      m_cancel(control(), kOptionsRoot + "/cancel"), m_credits(control(), kOptionsRoot + "/credits"),
      m_music(control().widget(), kOptionsRoot + "/music"), m_sound(control().widget(), kOptionsRoot + "/sound"),
      m_full_screen(control(), kOptionsRoot + "/full-screen"),
      m_acceleration(control(), kOptionsRoot + "/acceleration"),
      m_custom_cursors(control(), kOptionsRoot + "/custom-cursors")
{
    m_ok.set_callback([this] { answer(ok); });
    m_cancel.set_callback([this] { answer(cancel); });
    m_credits.set_callback([this] { on_credits(); });
    m_music.set_on_change([this](int percent) { on_music_volume(percent); });
    m_sound.set_on_change([this](int percent) { on_sound_volume(percent); });
    m_full_screen.set_on_toggle([this](bool on) { on_full_screen(on); });
    m_acceleration.set_on_toggle([this](bool on) { on_acceleration(on); });
    m_custom_cursors.set_on_toggle([this](bool on) { on_custom_cursors(on); });
    m_cancel.hide();
}

OptionsScreen::~OptionsScreen() = default;

void OptionsScreen::on_enabled()
{
    BasicModalScreen::on_enabled();
    m_full_screen.set_checked(m_model.full_screen());
    if (tovak::ui::is_3d_supported()) {
        m_acceleration.set_checked(m_model.acceleration_3d());
    } else {
        // Without 3-D support the box reads as off whatever the model holds, and the player cannot
        // toggle it.
        m_acceleration.set_checked(false);
        m_acceleration.disable();
    }
    m_custom_cursors.set_checked(m_model.custom_cursors());
    m_music.set_value(m_model.music_volume());
    m_sound.set_value(m_model.sound_volume());
}

void OptionsScreen::on_music_volume(int percent)
{
    m_model.set_music_volume(percent);
    m_model.apply();
}

void OptionsScreen::on_sound_volume(int percent)
{
    m_model.set_sound_volume(percent);
    // The new volume is in force by now, so the sample is heard at the chosen level; during a drag
    // it would start again at each step.
    if (!m_sound.mDragging)
        tovak::ui::play_sound(ui::skin()->file_path(kOptionsRoot + "/measuring-sound"), false);
    m_model.apply();
}

void OptionsScreen::on_full_screen(bool on)
{
    // The setter only stores the value; apply compares it with the store and switches the screen
    // mode on a difference.
    m_model.set_full_screen(on);
    m_model.apply();
}

void OptionsScreen::on_acceleration(bool on)
{
    m_model.set_acceleration_3d(on);
    m_model.apply();
}

void OptionsScreen::on_custom_cursors(bool on)
{
    m_model.set_custom_cursors(on);
    m_model.apply();
}

void OptionsScreen::on_credits()
{
    session_controller()->push_screen(boost::make_shared<CreditsScreen>(screen_system()));
}

void OptionsScreen::answer(ButtonId id)
{
    // Every change is in the store already: on disk now, a crash or a kill later loses none.
    tovak::ui::save_user_settings();
    // With no receiver set the screen stays open, as nothing here pops it.
    if (m_on_answer)
        m_on_answer(id);
}

void OptionsScreen::on_escape_key() { answer(cancel); }

tovak::ui::PushScreenEffect* OptionsScreen::create_push_effect() { return new WavePushScreenEffect(this); }

void OptionsScreen::on_screen_control_draw(Engine::Graphics& g)
{
    ui::Skin& skin = *ui::skin();
    g.SetFont(skin.font(kOptionsRoot + "/volumes_titles/font"));
    for (const char* name : {"/sound", "/music"}) {
        // Place and colour come from the "/title" key, the words from the key above it.
        const std::string title = kOptionsRoot + name + "/title";
        const math::Point2<int> place = skin.position(title);
        g.SetColor(skin.color(title));
        g.DrawString(skin.text(kOptionsRoot + name), place.x, place.y);
    }
    Engine::Font* font = skin.font(kOptionsRoot + "/check_boxes_titles/font");
    g.SetFont(font);
    g.SetColor(skin.color(kOptionsRoot + "/check_boxes_titles"));
    const int x = skin.int_value(kOptionsRoot + "/check_boxes_titles", "x");
    // The text keys are not the boxes' own keys: the box under "/acceleration" takes its title
    // from "/acceleration_3d".
    const struct {
        const tovak::ui::ImageCheckButton* box;
        const char* text;
    } titles[] = {{&m_full_screen, "/full-screen"}, {&m_acceleration, "/acceleration_3d"},
        {&m_custom_cursors, "/custom_cursors"}};
    // Each title follows its box down the screen: a box at y 200 with a line spacing of 18 puts
    // the text at y 218.
    for (const auto& t : titles)
        g.DrawString(skin.text(kOptionsRoot + t.text), x, t.box->position().y + font->GetLineSpacing());
}

} // namespace tovak::brakken::gui
