/*
 * Shows entry 0 of a quest dialog as one picture with text, and ends the dialog when the button is
 * pressed. The screen's constructor makes the page and passes it to the dialog, which fills it
 * through fill_phrase; drawing then only paints what was set up there. The button leads to
 * finish(), which closes the screen.
 */
#include "gui/screens/ScenarioActionScreen.h"

#include "engine/graphics/Image.h"
#include "engine/types/Color.h"
#include "gui/screens/FaderPushScreenEffect.h"
#include "gui/screens/ScreenSystem.h"
#include "library/Logger.h"
#include "library/ui/QuestDialog.h"
#include "library/ui/Quests.h"
#include "library/ui/Skin.h"
#include "library/ui/gui/App.h"
#include "library/ui/gui/ImagePushButton.h"
#include "library/ui/gui/ScreenControl.h"

namespace tovak::orvane {

namespace {

constexpr const char* kScenarioRoot = "menu/scenario-action";
constexpr float kScenarioFadeTime = 0.25f;

std::string scenario_path(const std::string& sub) { return kScenarioRoot + sub; }

} // namespace

ScenarioActionScreen::DialogPage::DialogPage(
    ScenarioActionScreen& screen, const tovak::ui::quests::QuestDialog* entries, std::string picture)
    : m_picture_name(std::move(picture)), m_screen(screen), m_entries(entries)
{
    m_next = std::make_unique<tovak::ui::ImagePushButton>(screen.control(), scenario_path("/next"));
    // The callback holds a bare pointer to the screen. The screen owns the page and the page owns
    // the button, so the pointer lasts as long as the button does.
    ScenarioActionScreen* owner = &screen;
    m_next->set_callback([owner] { owner->finish(); });
    m_next->set_visible(true);
}

ScenarioActionScreen::DialogPage::~DialogPage() = default;

void ScenarioActionScreen::DialogPage::fill_phrase(const tovak::ui::quests::QuestDialogPhrase& phrase)
{
    // A picture that does not load leaves the page with its text and its way on.
    m_shown = m_images.get_image(m_picture_name);
    if (!m_shown)
        error_log << "Can not load image: " << m_picture_name << "; the scenario goes on without it" << std::endl;
    // The spot is given a bare pointer, null after a failed load, so m_shown has to hold the image
    // for as long as the spot may draw it.
    m_picture.set_image(m_shown.get());
    m_picture.set_position({0, 0});
    if (m_shown)
        m_picture.set_dimensions(m_shown->GetWidth(), m_shown->GetHeight());
    else
        m_picture.set_dimensions(0, 0);

    tovak::ui::Skin& skin = *tovak::ui::skin();
    m_text.set_font(skin.font("DebugFont"));
    m_text.set_color(Engine::Color(0, 0, 0));
    m_text.set_position(skin.position(scenario_path("/text")));
    const math::Dimensions2<int> size = skin.dimensions(scenario_path("/text"));
    m_text.set_dimensions(size.width, size.height);
    m_text.set_text(phrase.m_text);
    // Fitted last, once the font, the box from the skin and the text are all in place.
    m_text.fit_to_text();
}

void ScenarioActionScreen::DialogPage::draw(Engine::Graphics& g)
{
    m_picture.draw(g);
    m_text.draw(g);
}

ScenarioActionScreen::ScenarioActionScreen(brakken::gui::ScreenSystem& system, tovak::ui::quests::SubQuest& dialog,
    tovak::ui::quests::QuestsEvents& events, const std::string& picture)
    : BasicScreen(system, kScenarioRoot), m_events(events), m_dialog(dialog)
{
    // With a null dialog the page is still made, so its button exists and drawing has a page, but
    // no picture or text is ever set.
    m_page = boost::shared_ptr<DialogPage>(new DialogPage(*this, dialog.dialog(), picture));
    if (dialog.dialog() != nullptr)
        dialog.dialog()->visit_step(*m_page, 0);
}

ScenarioActionScreen::~ScenarioActionScreen() = default;

tovak::ui::PushScreenEffect* ScenarioActionScreen::create_push_effect()
{
    return new FaderPushScreenEffect(this, screen_system().application(), kScenarioFadeTime);
}

void ScenarioActionScreen::finish()
{
    // The actions run while the screen is still on the stack. The callback comes after the pop, so
    // a screen it pushes is not the one popped here; m_on_close is read at that point, so the
    // screen must outlive pop_screen().
    m_dialog.run_actions(m_events);
    screen_system().pop_screen();
    if (m_on_close)
        m_on_close();
}

void ScenarioActionScreen::on_screen_control_draw(Engine::Graphics& g) { m_page->draw(g); }

} // namespace tovak::orvane
