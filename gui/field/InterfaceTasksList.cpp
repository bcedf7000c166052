/*
 * Runs the tasks list of the panel, one step per draw. A draw first makes and shows the title,
 * then, if the lines are at rest, takes in newly shown tasks, then adds the closing action once no
 * task is open. A last pass from top to bottom fades, moves, remakes and draws the lines, handing
 * each one the height at which it should end up. m_elements keeps the lines in that top-to-bottom
 * order, and m_look holds the list's current box, which shrinks while the title has its space.
 */
#include "gui/field/InterfaceTasksList.h"

#include "Core/ObjsSettings.h"
#include "engine/graphics/DrawRecord.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/MemoryImage.h"
#include "gui/field/InterfaceSettings.h"
#include "gui/field/TaskPicture.h"
#include "gui/render/FieldServices.h"
#include "gui/render/RenderSettings.h"
#include "library/ui/Skin.h"
#include "logic/Game.h"
#include "logic/NecessaryObjectsImages.h"
#include "logic/PlayParams.h"
#include "logic/TasksList.h"
#include "logic/TasksListImages.h"

#include <algorithm>
#include <cstdlib>

namespace tovak::brakken::gui {

namespace {

// A line without an image counts as 0 high, though the interval after it is still added.
int height_of(const TaskElement& element) { return element.image ? element.image->GetHeight() : 0; }

float value_or_0(ui::Skin& skin, const std::string& path, const char* attr)
{
    return skin.value<float>(path, attr, true, 0.0f);
}

// Contour is the fallback, also when the necessary objects are of another kind or there are none.
logic::PresentationData::Representation picture_type(const logic::Game& game)
{
    const auto* images
        = dynamic_cast<const logic::NecessaryObjectsImages*>(game.play_params().necessary_objects().get());
    if (images != nullptr && images->m_image_type == logic::NecessaryObjectsImages::icon)
        return logic::PresentationData::icon;
    if (images != nullptr && images->m_image_type == logic::NecessaryObjectsImages::part)
        return logic::PresentationData::part;
    return logic::PresentationData::contour;
}

} // namespace

// For "10; 20; 30" the reads start at 0, 3 and 7, and atoi skips the blank and stops at the ";",
// giving 10, 20 and 30. "12" finds no ";" and ends the loop, leaving (12, 0, 0). After a trailing
// ";" the read starts at the terminator and gives 0.
Engine::Color panel_color(const std::string& text)
{
    int parts[3] = {0, 0, 0};
    size_t at = 0;
    for (int i = 0; i < 3 && at != std::string::npos; ++i) {
        parts[i] = std::atoi(text.c_str() + at);
        at = text.find(';', at);
        if (at != std::string::npos)
            ++at;
    }
    return Engine::Color(parts[0], parts[1], parts[2], 255);
}

TasksListLook TasksListLook::from_skin(const std::string& path)
{
    TasksListLook look;
    ui::Skin* skin = ui::skin();
    if (skin == nullptr)
        return look;
    look.position = skin->position(path);
    look.dimensions = skin->dimensions(path);
    look.elements_interval = static_cast<int>(value_or_0(*skin, path, "elements_interval"));
    look.image_height = static_cast<int>(value_or_0(*skin, path, "image_height"));
    look.disappear_alpha_speed = value_or_0(*skin, path, "disappear_alpha_speed");
    look.disappear_alpha_value = value_or_0(*skin, path, "disappear_alpha_value");
    look.elements_font = skin->font_of(path + "/elements_font");
    look.title_font = skin->font_of(path + "/title_font");
    look.title_color = panel_color(skin->attribute_text(path, "title_color"));
    look.text_elements_color = panel_color(skin->attribute_text(path, "text_elements_color"));
    const std::string joining = path + "/joining";
    look.joining = {value_or_0(*skin, joining, "acceleration"), value_or_0(*skin, joining, "speed_max"),
        value_or_0(*skin, joining, "back_acceleration")};
    return look;
}

// The desktop is not owned and is used in every draw, so it has to outlive the panel's use.
TasksListPanel::TasksListPanel(FieldServices* desktop, const std::string& path, const TaskPictureSource& pictures)
    : m_desktop(desktop), m_path(path), m_pictures(pictures), m_look(TasksListLook::from_skin(path))
{
}

TasksListPanel::~TasksListPanel() = default;

math::Box2 TasksListPanel::rect() const
{
    return {m_look.position.x, m_look.position.y, m_look.position.x + m_look.dimensions.width,
        m_look.position.y + m_look.dimensions.height};
}

// Dereferences the tasks list unchecked: draw returns before reaching this when there is no list.
bool TasksListPanel::is_finished(const TaskElement& element) const
{
    const logic::TasksList& tasks = *m_desktop->game().tasks_list();
    return element.task == kNecessaryActionTask ? !tasks.necessary_action().pending()
                                                : tasks.is_task_done(element.task);
}

bool TasksListPanel::has_element(int32_t task) const
{
    return std::any_of(m_elements.begin(), m_elements.end(), [task](const TaskElement& e) { return e.task == task; });
}

void TasksListPanel::draw(Engine::Graphics& g, float dt)
{
    if (settings::draw_control_rect.value()) {
        g.SetColor(Engine::Color(255, 255, 255));
        g.DrawRect(m_look.position.x, m_look.position.y, m_look.dimensions.width, m_look.dimensions.height);
    }
    logic::Game& game = m_desktop->game();
    logic::TasksList* tasks = game.tasks_list().get();
    if (tasks == nullptr)
        return;
    // Tried in each draw until a title image exists. Once made it is kept, so make_title moves the
    // list's top down only once.
    if (!m_title_image)
        make_title();
    if (m_title_image && (!m_elements.empty() || tasks->open_tasks() > 0) && !has_element(kNecessaryActionTask))
        m_title_part.draw(g, m_title_image,
            m_look.position.x + (m_look.dimensions.width - m_title_image->GetWidth()) / 2,
            m_look.position.y - m_title_image->GetHeight());
    // True for an empty list too, so the first lines come in at once. One moving or finished line
    // is enough to hold new ones back.
    const bool at_rest = std::all_of(m_elements.begin(), m_elements.end(),
        [this](const TaskElement& e) { return e.state.speed == 0.0f && !is_finished(e); });
    if (at_rest) {
        // Asked before shown_tasks is read, so that whatever it adds gets its line in this same
        // draw.
        tasks->request_refill();
        // Gathered first: a line that does not fit takes its task out of the shown set.
        m_missing.clear();
        for (int32_t task : tasks->shown_tasks())
            if (!has_element(task))
                m_missing.push_back(task);
        for (int32_t task : m_missing)
            add_element(task);
    }
    // Does not wait for rest: the action may join below lines that are still fading. It is placed
    // with the box as the title left it, and only then is the box read afresh. With a top of 100
    // and a title 20 high, in an empty list it starts at 120 and its target is 100.
    if (tasks->open_tasks() == 0 && tasks->necessary_action().pending() && !has_element(kNecessaryActionTask)) {
        add_element(kNecessaryActionTask);
        // The title is no longer drawn: its space goes back to the lines.
        const TasksListLook look = TasksListLook::from_skin(m_path);
        m_look.position = look.position;
        m_look.dimensions = look.dimensions;
    }
    float target = static_cast<float>(m_look.position.y);
    for (auto it = m_elements.begin(); it != m_elements.end();) {
        TaskElement& element = *it;
        if (!fade_step(
                element.state, is_finished(element), m_look.disappear_alpha_speed, m_look.disappear_alpha_value, dt)) {
            it = m_elements.erase(it);
            continue;
        }
        join_step(element.state, target, m_look.joining, dt);
        // A finished line fades out with the picture it last had. The others are remade before
        // their height is added, so a changed height moves the targets below in the same draw.
        if (!is_finished(element))
            remake(element);
        draw_element(g, element);
        target += static_cast<float>(height_of(element) + m_look.elements_interval);
        ++it;
    }
}

void TasksListPanel::make_title()
{
    const std::string& key = m_desktop->game().play_params().tasks_list_title_key();
    if (key.empty())
        return;
    ui::Skin* skin = ui::skin();
    m_title_image = text_element_image(
        skin ? skin->text(key) : std::wstring(), m_look.title_font, m_look.title_color, m_look.dimensions.width, 0);
    if (!m_title_image)
        return;
    // Top and height change together, so the bottom stays: 100 + 300 becomes 120 + 280 under a
    // title 20 high.
    m_look.position.y += m_title_image->GetHeight();
    m_look.dimensions.height -= m_title_image->GetHeight();
}

// The line starts under the last one where that stands now, not where it is heading. It must end
// strictly above the list's bottom: with the bottom at 400, a line ending at 399 fits and one
// ending at 400 does not. A closing action that does not fit is not hidden, and draw tries it
// again next time.
void TasksListPanel::add_element(int32_t task)
{
    TaskElement element;
    element.task = task;
    element.text = task_element_text(m_desktop->game(), task);
    element.count = task_element_count(m_desktop->game(), task);
    element.state.y = m_elements.empty()
        ? static_cast<float>(m_look.position.y)
        : m_elements.back().state.y + static_cast<float>(height_of(m_elements.back()) + m_look.elements_interval);
    element.image = element_image(task, element.text);
    const float bottom = element.state.y + static_cast<float>(height_of(element));
    if (static_cast<float>(m_look.position.y + m_look.dimensions.height) > bottom) {
        m_elements.push_back(std::move(element));
        return;
    }
    // No room now: the task is offered again once the list has room.
    if (task >= 0)
        m_desktop->game().tasks_list()->hide_task(task);
}

// The number is compared first, which spares building the text in the usual draw. A line without
// an image goes past both checks, so its picture is asked for again in each draw until there is
// one.
void TasksListPanel::remake(TaskElement& element) const
{
    const int64_t count = task_element_count(m_desktop->game(), element.task);
    if (element.image && count == element.count)
        return;
    std::wstring text = task_element_text(m_desktop->game(), element.task);
    element.count = count;
    if (element.image && text == element.text)
        return;
    element.image = element_image(element.task, text);
    element.text = std::move(text);
}

boost::shared_ptr<Engine::MemoryImage> TasksListPanel::element_image(int32_t task, const std::wstring& text) const
{
    // An empty text is the sign to look for a picture; outside the by-image mode it leaves the
    // line without an image.
    if (!text.empty())
        return text_element_image(text, m_look.elements_font, m_look.text_elements_color, m_look.dimensions.width, 2);
    logic::Game& game = m_desktop->game();
    const auto* images = dynamic_cast<const logic::TasksListImages*>(game.tasks_list().get());
    if (game.play_mode() != logic::PlayParams::by_image || images == nullptr || task < 0 || task >= images->num_tasks()
        || !m_pictures)
        return {};
    const logic::TasksListImages::Task& shown = images->m_tasks[static_cast<size_t>(task)];
    TaskPictureLook look;
    look.angle = shown.angle;
    look.mirror_x = shown.mirror_x;
    look.mirror_y = shown.mirror_y;
    look.type = picture_type(game);
    look.image_height = m_look.image_height;
    look.panel_width = m_look.dimensions.width;
    look.contour_width = static_cast<int>(core::settings::contour_width.value());
    // A named local because the look keeps only its address: it has to live until
    // make_task_picture returns.
    const Engine::Color contour_color = panel_color(panel_settings::task_contour_color.value());
    look.contour_color = &contour_color;
    const core::SharedImage picture = m_pictures(shown.presentation_name, look.type);
    return make_task_picture(picture.get(), look);
}

void TasksListPanel::draw_element(Engine::Graphics& g, const TaskElement& element) const
{
    Engine::MemoryImage* image = element.image.get();
    if (image == nullptr)
        return;
    // May fall on half a pixel: an image 101 wide in a list 200 wide gives 49.5. A moving line is
    // drawn there, a resting one at 49.
    const float x = static_cast<float>(m_look.position.x)
        + static_cast<float>(m_look.dimensions.width - image->GetWidth()) * 0.5f;
    const float y = element.state.y;
    const bool moving = element.state.speed != 0.0f;
    // Only exactly 255 counts as fully shown; 254.9 is blended with a tint alpha of 254.
    if (element.state.alpha == 255.0f) {
        if (moving)
            g.DrawImageAtFloat(image, x, y);
        else
            element.visible.draw(g, element.image, static_cast<int>(x), static_cast<int>(y));
        return;
    }
    if (g.mDestImage == nullptr)
        return;
    const Engine::Rect source(0, 0, image->GetWidth(), image->GetHeight());
    const Engine::Color tint(255, 255, 255, static_cast<int>(element.state.alpha));
    // The blits below go straight to the destination image, so the touched area is noted here, and
    // the object has to live until they are done. The margin of 2 on each side leaves room for
    // fractional positions: x 49 and width 101 are noted as 47 and 105.
    const Engine::NotedDraw noted(g.mDestImage,
        Engine::Rect(static_cast<int>(x) - 2, static_cast<int>(y) - 2, source.mWidth + 4, source.mHeight + 4));
    if (moving) {
        const Engine::Rect clip(0, 0, g.mDestImage->GetWidth(), g.mDestImage->GetHeight());
        g.mDestImage->BlitAtFloat(image, x, y, source, clip, tint, 0);
    } else {
        g.mDestImage->Blit(image, static_cast<int>(x), static_cast<int>(y), source, tint, 0);
    }
}

} // namespace tovak::brakken::gui
