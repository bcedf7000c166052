/*
 * Works out what one line of the tasks list says and paints it. For ordinary tasks the play mode
 * picks the case, and the cast to the matching list type must succeed before its fields are read;
 * otherwise the number is -1 and the text empty. task_element_text takes the number it appends
 * from task_element_count, so the text and the count kept beside it agree. text_element_image then
 * lays such a text out and draws it into a new image.
 */
#include "gui/field/InterfaceTaskElement.h"

#include "engine/graphics/Graphics.h"
#include "engine/graphics/MemoryImage.h"
#include "library/TextConversion.h"
#include "library/ui/Skin.h"
#include "library/ui/gui/TextSpot.h"
#include "logic/Game.h"
#include "logic/PlayParams.h"
#include "logic/TasksListDifferences.h"
#include "logic/TasksListGroups.h"
#include "logic/TasksListPairs.h"
#include "logic/TasksListTitles.h"

#include <boost/make_shared.hpp>

namespace tovak::brakken::gui {

namespace {

std::wstring skin_text(const std::string& key)
{
    const ui::Skin* skin = ui::skin();
    return skin ? skin->text(key) : to_wide_string(key);
}

// Null both for a list of another type and for a null list, so callers test the result before
// using it.
template <class List>
const List* list_as(const logic::TasksList* tasks)
{
    return dynamic_cast<const List*>(tasks);
}

} // namespace

int64_t task_element_count(const logic::Game& game, int32_t task)
{
    const logic::TasksList* tasks = game.tasks_list().get();
    if (tasks == nullptr || task < 0)
        return -1;
    switch (game.play_mode()) {
    case logic::PlayParams::search_pairs:
        // Only the mode that counts pairs has a number; with titles the switch is left and -1
        // returned.
        if (const auto* pairs = list_as<logic::TasksListPairs>(tasks);
            pairs && pairs->m_task_mode == logic::TasksListPairs::num)
            return pairs->pairs_left();
        break;
    case logic::PlayParams::search_differences:
        if (const auto* differences = list_as<logic::TasksListDifferences>(tasks))
            return differences->m_differences_left;
        break;
    case logic::PlayParams::by_keys:
        if (const auto* groups = list_as<logic::TasksListGroups>(tasks); groups && task < groups->num_tasks())
            return groups->group_at(task).m_count;
        break;
    default:
        break;
    }
    return -1;
}

std::wstring task_element_text(const logic::Game& game, int32_t task)
{
    const logic::TasksList* tasks = game.tasks_list().get();
    if (tasks == nullptr)
        return {};
    // Tested before negative numbers are turned away, because the closing action's own number is
    // -1.
    if (task == kNecessaryActionTask)
        return skin_text("menu/actions/" + tasks->necessary_action().title_key);
    if (task < 0)
        return {};
    const size_t n = static_cast<size_t>(task);
    // Reads "-1" where the task has no number, but the cases below append it only where a count
    // exists.
    const std::wstring count = std::to_wstring(task_element_count(game, task));
    switch (game.play_mode()) {
    case logic::PlayParams::by_title:
        if (const auto* titles = list_as<logic::TasksListTitles>(tasks); titles && n < titles->m_titles.size())
            return skin_text("menu/objs/" + titles->m_titles[n]);
        break;
    case logic::PlayParams::search_pairs:
        if (const auto* pairs = list_as<logic::TasksListPairs>(tasks)) {
            if (pairs->m_task_mode == logic::TasksListPairs::titles && n < pairs->m_titles.size())
                return skin_text("menu/objs/" + pairs->m_titles[n] + "/pair");
            if (pairs->m_task_mode == logic::TasksListPairs::num)
                return skin_text("menu/game/interface/tasks_list/pairs/left") + count;
        }
        break;
    case logic::PlayParams::search_differences:
        if (list_as<logic::TasksListDifferences>(tasks))
            return skin_text("menu/game/interface/tasks_list/differences/left") + count;
        break;
    case logic::PlayParams::by_keys:
        if (const auto* groups = list_as<logic::TasksListGroups>(tasks); groups && task < groups->num_tasks())
            return skin_text("menu/groups/" + groups->group_at(task).m_title) + L" " + count;
        break;
    default:
        break;
    }
    return {};
}

// The spot starts at the panel's width with no height, and fit_to_text gives the size the image is
// made from. With a fitted size of 120 x 18 and extra_width 2 the image is 122 x 18; the spot
// stays at (0, 0), so the two spare columns lie on its right.
boost::shared_ptr<Engine::MemoryImage> text_element_image(
    const std::wstring& text, Engine::Font* font, const Engine::Color& color, int panel_width, int extra_width)
{
    if (text.empty() || font == nullptr)
        return {};
    ui::TextSpot spot;
    spot.set_position({0, 0});
    spot.set_dimensions(panel_width, 0);
    spot.set_font(font);
    spot.set_color(color);
    spot.set_line_centering(true);
    spot.set_text(text);
    spot.fit_to_text();
    const math::Dimensions2<int> size = spot.dimensions();
    if (size.width <= 0 || size.height <= 0)
        return {};
    auto image = boost::make_shared<Engine::MemoryImage>();
    image->Create(size.width + extra_width, size.height);
    image->ClearBits();
    Engine::Graphics g(image.get());
    spot.draw(g);
    image->OnBitsChanged();
    return image;
}

} // namespace tovak::brakken::gui
