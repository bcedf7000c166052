/*
 * Runs a quest dialog as a chain of pages, each stepping through the phrases and questions of one
 * dialog. show_entry hands the page to its dialog, which fills it through fill_phrase or
 * fill_answers, and update_navigation then sets the arrows. An answer with a dialog of its own
 * hides the page and opens a child page; one without returns to the parent page, or ends the
 * dialog when there is no parent. OK ends the whole dialog from a page at any depth. The dialog's
 * actions run before the screen is popped, and the close callback comes last.
 */
#include "gui/screens/QuestDialogScreen.h"

#include "engine/graphics/Image.h"
#include "gui/screens/ScreenSystem.h"
#include "library/Logger.h"
#include "library/ui/QuestDialog.h"
#include "library/ui/Quests.h"
#include "library/ui/Skin.h"
#include "library/ui/SkinSettings.h"
#include "library/ui/gui/App.h"
#include "library/ui/gui/ImagePushButton.h"
#include "library/ui/gui/ImageTextPushButton.h"
#include "library/ui/gui/ScreenControl.h"
#include "library/ui/gui/TableLayout.h"

namespace tovak::orvane {

namespace {

constexpr const char* kQuestDialogRoot = "menu/quest_dialog";
constexpr float kQuestFadeTime = 0.25f;

std::string quest_path(const std::string& sub) { return kQuestDialogRoot + sub; }

} // namespace

// --- The page ---

QuestDialogScreen::DialogPage::DialogPage(
    QuestDialogScreen& screen, const tovak::ui::quests::QuestDialog* entries, DialogPage* parent)
    : m_parent(parent), m_screen(screen), m_entries(entries)
{
    // Construction shows no entry yet; show_entry(0) must follow, as it does in both places that
    // make a page.
    m_next = std::make_unique<tovak::ui::ImagePushButton>(screen.control(), quest_path("/next"));
    m_next->set_callback([this] { show_next(); });
    m_previous = std::make_unique<tovak::ui::ImagePushButton>(screen.control(), quest_path("/prev"));
    m_previous->set_callback([this] { show_previous(); });
}

QuestDialogScreen::DialogPage::~DialogPage() = default;

size_t QuestDialogScreen::DialogPage::entry_count() const { return m_entries ? m_entries->step_count() : 0; }

void QuestDialogScreen::DialogPage::show_talker(const std::string& talker, const std::wstring& text)
{
    tovak::ui::Skin& skin = *tovak::ui::skin();
    const std::string id = "root/quests/talkers/" + talker;
    // A talker without a picture still speaks: the dialog goes on without the face.
    Engine::Image* picture = skin.find_image(id);
    if (picture == nullptr)
        error_log << "Can not get resource: " << id << "; the dialog goes on without the talker's picture" << std::endl;
    m_talker.set_image(picture);
    if (picture != nullptr)
        m_talker.set_dimensions(picture->GetWidth(), picture->GetHeight());
    else
        m_talker.set_dimensions(0, 0);
    m_talker.set_position(skin.position(quest_path("/talker")));

    m_text.set_font(skin.font("root/quests/font"));
    m_text.set_color(skin.color(quest_path("/text")));
    const math::Dimensions2<int> size = skin.dimensions(quest_path("/text"));
    m_text.set_dimensions(size.width, size.height);
    m_text.set_text(text);
    m_text.fit_to_text();
    m_text.set_position(skin.position(quest_path("/text")));
}

boost::shared_ptr<tovak::ui::ImageTextPushButton> QuestDialogScreen::DialogPage::make_ok_button()
{
    tovak::ui::Skin& skin = *tovak::ui::skin();
    boost::shared_ptr<tovak::ui::ImageTextPushButton> ok(
        new tovak::ui::ImageTextPushButton(m_screen.control(), quest_path("/ok")));
    ok->set_text(skin.text("menu/buttons/ok"));
    QuestDialogScreen* screen = &m_screen;
    ok->set_callback([screen] { screen->finish(); });
    const math::Point2<int> line = skin.position(quest_path("/buttons_down_line"));
    const tovak::ui::Size size = ok->dimensions();
    // Centred on the line's x with the bottom edge on its y: a line at (400, 560) and a button of
    // 120 by 40 give (340, 520).
    ok->set_position({line.x - size.width / 2, line.y - size.height});
    return ok;
}

void QuestDialogScreen::DialogPage::fill_phrase(const tovak::ui::quests::QuestDialogPhrase& phrase)
{
    show_talker(phrase.m_talker, phrase.m_text);
    m_buttons.clear();
    boost::shared_ptr<tovak::ui::ImageTextPushButton> ok = make_ok_button();
    // OK shows only on the last entry: of three entries, index 2 gives 2 + 1 == 3. On the earlier
    // ones it is hidden and the arrows lead on.
    ok->set_visible(static_cast<size_t>(m_index) + 1 == entry_count());
    m_buttons.push_back(ok);
}

void QuestDialogScreen::DialogPage::fill_answers(const tovak::ui::quests::QuestDialogQuestion& question)
{
    show_talker(question.m_talker, question.m_text);
    {
        // The layout places the text anew after show_talker has placed it, so this block must stay
        // behind that call.
        tovak::ui::TableLayout table(tovak::ui::SkinSettings::skin_file(), quest_path("/talk_table"));
        table.place(m_text, "text");
    }
    m_buttons.clear();
    tovak::ui::Skin& skin = *tovak::ui::skin();
    const math::Point2<int> start = skin.position(quest_path("/answers"));
    const math::Point2<int> step = skin.offset(quest_path("/answers"));
    for (const boost::shared_ptr<tovak::ui::quests::QuestDialogAnswer>& answer : question.m_answers) {
        if (!answer->check_conditions(m_screen.m_events))
            continue;
        boost::shared_ptr<tovak::ui::ImageTextPushButton> button(
            new tovak::ui::ImageTextPushButton(m_screen.control(), quest_path("/answer")));
        button->set_text(answer->m_text);
        // The callback keeps a bare pointer: the question must hold its answers for as long as the
        // button lives.
        const tovak::ui::quests::QuestDialogAnswer* picked = answer.get();
        button->set_callback([this, picked] { on_answer(*picked); });
        // Counts only the buttons already made, so an answer whose conditions fail leaves no gap:
        // with a step of (0, 40) the second shown answer sits 40 below the first.
        const int n = static_cast<int>(m_buttons.size());
        button->set_position({start.x + n * step.x, start.y + n * step.y});
        m_buttons.push_back(button);
    }
}

void QuestDialogScreen::DialogPage::show_entry(int index)
{
    // Set before the visit, because fill_phrase reads it to decide on OK. The range is not checked
    // here; the arrows' enabled state keeps show_next and show_previous within the entries.
    m_index = index;
    m_buttons.clear();
    if (m_entries)
        m_entries->visit_step(*this, index);
    update_navigation();
}

void QuestDialogScreen::DialogPage::show_next() { show_entry(m_index + 1); }

void QuestDialogScreen::DialogPage::show_previous() { show_entry(m_index - 1); }

void QuestDialogScreen::DialogPage::update_navigation()
{
    const size_t count = entry_count();
    m_next->set_visible(count > 1);
    m_previous->set_visible(count > 1);
    m_previous->set_enabled(m_index > 0);
    // With no entries, index 0 gives 0 + 1 < 0, which is false as well, so an empty page also
    // reaches the check below.
    const bool more = static_cast<size_t>(m_index) + 1 < count;
    m_next->set_enabled(more);
    // A page without a way on (no entries, or a question whose answers are all inactive) would
    // hold the player for good: its OK button ends the dialog.
    if (!more) {
        bool way_on = false;
        for (const boost::shared_ptr<tovak::ui::ImageTextPushButton>& button : m_buttons)
            way_on = way_on || button->is_visible();
        if (!way_on) {
            m_buttons.clear();
            m_buttons.push_back(make_ok_button());
        }
    }
}

void QuestDialogScreen::DialogPage::hide_controls()
{
    m_hidden = true;
    m_next->hide();
    m_previous->hide();
    m_text.hide();
    m_talker.hide();
    for (const boost::shared_ptr<tovak::ui::ImageTextPushButton>& button : m_buttons)
        button->hide();
}

void QuestDialogScreen::DialogPage::show_controls()
{
    m_hidden = false;
    update_navigation();
    m_text.set_visible(true);
    m_talker.set_visible(true);
    for (const boost::shared_ptr<tovak::ui::ImageTextPushButton>& button : m_buttons)
        button->set_visible(true);
}

void QuestDialogScreen::DialogPage::on_answer(const tovak::ui::quests::QuestDialogAnswer& answer)
{
    const tovak::ui::quests::QuestDialogQuestion* question = answer.m_question;
    const std::string owner = question && question->m_owner ? question->m_owner->m_name : m_screen.m_dialog.m_name;
    // Without a question the position is -1, so a dialog named "guide" reports "guide--1".
    const int position = question ? question->index_of_answer(&answer) : -1;
    m_screen.m_on_choice(owner + "-" + std::to_string(position));
    answer.run_actions(m_screen.m_events);
    if (answer.dialog() != nullptr) {
        hide_controls();
        // The new child replaces the one from an earlier answer; a finished child stays in place,
        // hidden, until then.
        m_child = boost::shared_ptr<DialogPage>(new DialogPage(m_screen, answer.dialog(), this));
        m_child->show_entry(0);
        return;
    }
    if (m_parent == nullptr) {
        m_screen.m_dialog.run_actions(m_screen.m_events);
        m_screen.screen_system().pop_screen();
        if (m_screen.m_on_close)
            m_screen.m_on_close();
        return;
    }
    hide_controls();
    DialogPage& parent = *m_parent;
    // The parent comes back at the entry it left. show_controls makes all its buttons visible,
    // even an OK meant to be hidden, so show_entry must follow to rebuild them for that entry.
    parent.show_controls();
    parent.show_entry(parent.m_index);
}

void QuestDialogScreen::DialogPage::draw(Engine::Graphics& g)
{
    m_talker.draw(g);
    m_text.draw(g);
}

// --- The screen ---

QuestDialogScreen::QuestDialogScreen(brakken::gui::ScreenSystem& system, tovak::ui::quests::SubQuest& dialog,
    tovak::ui::quests::QuestsEvents& events, ChoiceCallback on_choice)
    : BasicScreen(system, kQuestDialogRoot), m_events(events), m_dialog(dialog), m_on_choice(std::move(on_choice))
{
    // The null parent marks the root page, by which on_answer knows that the dialog ends there.
    m_root = boost::shared_ptr<DialogPage>(new DialogPage(*this, dialog.dialog(), nullptr));
    m_root->show_entry(0);
}

QuestDialogScreen::~QuestDialogScreen() = default;

tovak::ui::PushScreenEffect* QuestDialogScreen::create_push_effect()
{
    return new FaderPushScreenEffect(this, screen_system().application(), kQuestFadeTime);
}

void QuestDialogScreen::finish()
{
    m_dialog.run_actions(m_events);
    screen_system().pop_screen();
    if (m_on_close)
        m_on_close();
}

const QuestDialogScreen::DialogPage& QuestDialogScreen::shown_page() const
{
    const DialogPage* page = m_root.get();
    // The deepest page that is not hidden wins; if all are hidden the root is the answer, so there
    // is a page to return.
    const DialogPage* shown = page;
    for (; page != nullptr; page = page->child())
        if (!page->is_hidden())
            shown = page;
    return *shown;
}

void QuestDialogScreen::on_screen_control_draw(Engine::Graphics& g)
{
    // Hidden pages are walked too; hide_controls has hidden their picture and text. The buttons
    // sit on the screen's control and are not drawn here.
    for (DialogPage* page = m_root.get(); page != nullptr; page = page->m_child.get())
        page->draw(g);
}

} // namespace tovak::orvane
