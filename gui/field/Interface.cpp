#include "gui/field/Interface.h"

#include "engine/graphics/Font.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/MemoryImage.h"
#include "gui/field/GameDesktop.h"
#include "gui/field/LevelInfo.h"
#include "library/ui/Skin.h"
#include "library/ui/gui/ImageTextPushButton.h"
#include "logic/Game.h"
#include "logic/TasksList.h"
#include "logic/TasksListTitles.h"

#include <algorithm>
#include <string>
#include <vector>

namespace tovak::brakken::gui {

namespace {

// The line of a task as the player reads it; empty where the full panel shows a picture or a count.
std::wstring task_text(const logic::Game& game, int32_t task)
{
    ui::Skin* skin = ui::skin();
    if (skin == nullptr)
        return {};
    const logic::TasksList* tasks = game.tasks_list().get();
    if (task < 0)
        return skin->text("menu/actions/" + tasks->necessary_action().title_key);
    if (const auto* titles = dynamic_cast<const logic::TasksListTitles*>(tasks))
        if (task < static_cast<int32_t>(titles->m_titles.size()))
            return skin->text("menu/objs/" + titles->m_titles[static_cast<size_t>(task)]);
    return {};
}

} // namespace

struct Interface::Impl_ {
    Interface* owner;
    GameDesktop* desktop;
    std::unique_ptr<ui::ImageTextPushButton> menu_button;
    std::unique_ptr<ui::ImageTextPushButton> tip_button;
    Callback on_menu;
    Callback on_campaign;
    math::Point2<int> position;
    ui::Skin::ImagePtr background;
    math::Point2<int> tasks_position;
    math::Dimensions2<int> tasks_dimensions;
    int elements_interval = 0;
    Engine::Font* elements_font = nullptr;
    Engine::Color text_color{0, 0, 0};
    std::vector<int32_t> elements; // the tasks shown as lines, -1 the closing action

    void draw_tasks(Engine::Graphics& g);
};

Interface::Interface(GameDesktop& desktop) : m_impl(std::make_unique<Impl_>())
{
    Impl_& impl = *m_impl;
    impl.owner = this;
    impl.desktop = &desktop;
    const std::string root = kRoot;
    impl.menu_button = std::make_unique<ui::ImageTextPushButton>(desktop, root + "/menu");
    impl.menu_button->set_callback([this] {
        if (m_impl->on_menu)
            m_impl->on_menu();
    });
    impl.tip_button = std::make_unique<ui::ImageTextPushButton>(desktop, root + "/tip");
    impl.tip_button->set_callback([this] {
        std::vector<logic::MaterialObj*> objs = m_impl->desktop->game().use_tip();
        m_impl->desktop->show_tip(objs);
    });
    if (ui::Skin* skin = ui::skin()) {
        impl.position = skin->position(root);
        const std::string background = skin->value<std::string>(root, "background");
        if (!background.empty())
            impl.background = skin->load_image_file(background);
        const std::string tasks = root + "/tasks_list";
        impl.tasks_position = skin->position(tasks);
        impl.tasks_dimensions = skin->dimensions(tasks);
        if (skin->value_exist(tasks, "elements_interval"))
            impl.elements_interval = skin->int_value(tasks, "elements_interval");
        impl.elements_font = skin->font_of(tasks + "/elements_font");
        impl.text_color = skin->color(tasks + "/text_elements_color");
    }
}

Interface::~Interface() = default;

void Interface::draw(Engine::Graphics& g, float /*dt*/, float /*frame_step*/)
{
    Impl_& impl = *m_impl;
    GameDesktop& desktop = *impl.desktop;
    const logic::Game& game = desktop.game();
    if (!desktop.is_enabled() || game.marking_mode() != 0 || !desktop.has_level_id()) {
        hide_buttons();
        return;
    }
    impl.tip_button->set_visible(game.tip_readiness() == 1.0f);
    impl.menu_button->set_visible(true);
    if (impl.background)
        g.DrawImage(impl.background.get(), impl.position.x, impl.position.y);
    impl.draw_tasks(g);
    const bool ghosts = desktop.has_live_ghosts();
    impl.tip_button->set_enabled(!ghosts);
}

void Interface::Impl_::draw_tasks(Engine::Graphics& g)
{
    logic::Game& game = desktop->game();
    logic::TasksList* tasks = game.tasks_list().get();
    if (tasks == nullptr || elements_font == nullptr)
        return;
    // Finished lines leave; the tasks shown now get a line each, then the closing action's.
    std::erase_if(elements, [&](int32_t task) {
        return task < 0 ? !tasks->necessary_action().pending() : tasks->is_task_done(task);
    });
    for (int32_t task : tasks->shown_tasks())
        if (std::find(elements.begin(), elements.end(), task) == elements.end())
            elements.push_back(task);
    if (tasks->open_tasks() == 0 && tasks->necessary_action().pending()
        && std::find(elements.begin(), elements.end(), -1) == elements.end())
        elements.push_back(-1);
    g.SetFont(elements_font);
    g.SetColor(text_color);
    const int line = elements_font->GetHeight() + elements_interval;
    int y = tasks_position.y;
    for (int32_t task : elements) {
        const std::wstring text = task_text(game, task);
        if (text.empty())
            continue;
        if (y + line > tasks_position.y + tasks_dimensions.height)
            break;
        const int width = elements_font->GetStringWidth(text);
        g.DrawString(text, tasks_position.x + (tasks_dimensions.width - width) / 2, y + elements_font->GetAscent());
        y += line;
    }
}

void Interface::set_on_menu(const Callback& callback) { m_impl->on_menu = callback; }

void Interface::set_on_campaign(const Callback& callback) { m_impl->on_campaign = callback; }

void Interface::hide_buttons()
{
    m_impl->menu_button->hide();
    m_impl->tip_button->hide();
}

boost::shared_ptr<Ghost> Interface::take_last_ghost() { return {}; }

void Interface::clear_task_elements() { m_impl->elements.clear(); }

math::Box2 Interface::rect() const
{
    const Impl_& impl = *m_impl;
    const int w = impl.background ? impl.background->GetWidth() : 0;
    const int h = impl.background ? impl.background->GetHeight() : 0;
    return {impl.position.x, impl.position.y, impl.position.x + w, impl.position.y + h};
}

bool Interface::is_opaque_at(const math::Point2<int>& point) const
{
    const Impl_& impl = *m_impl;
    auto* image = dynamic_cast<Engine::MemoryImage*>(impl.background.get());
    if (image == nullptr)
        return false;
    const int x = point.x - impl.position.x, y = point.y - impl.position.y;
    if (x < 0 || y < 0 || x >= image->GetWidth() || y >= image->GetHeight())
        return false;
    return (image->GetBits()[y * image->GetWidth() + x] >> 24) != 0;
}

ui::ImageTextPushButton& Interface::tip_button() const { return *m_impl->tip_button; }

math::Box2 Interface::tip_button_rect() const
{
    const ui::Point at = m_impl->tip_button->position();
    const ui::Size size = m_impl->tip_button->dimensions();
    return {at.x, at.y, at.x + size.width, at.y + size.height};
}

int32_t Interface::task_elements_count() const { return static_cast<int32_t>(m_impl->elements.size()); }

} // namespace tovak::brakken::gui
