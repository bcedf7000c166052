#pragma once
// The panel's list of what the player is looking for: a title over lines (or pictures) that fade
// in, fade out once their task is done, and climb to close the gap a finished line leaves. New
// lines come in only while the list is at rest; a line that does not fit is left out and its task
// offered again later.
#include "engine/types/Color.h"
#include "gui/field/InterfaceTaskElement.h"
#include "library/Geometry.h"

#include <boost/shared_ptr.hpp>
#include <string>
#include <vector>

namespace Engine {
class Font;
class Graphics;
class MemoryImage;
} // namespace Engine

namespace tovak::brakken::gui {

class FieldServices;

// The skin's root + "/tasks_list".
struct TasksListLook {
    math::Point2<int> position;
    math::Dimensions2<int> dimensions;
    int elements_interval = 0;
    int image_height = 0;
    float disappear_alpha_speed = 0.0f;
    float disappear_alpha_value = 0.0f;
    Engine::Font* elements_font = nullptr;
    Engine::Font* title_font = nullptr;
    Engine::Color title_color{0, 0, 0};
    Engine::Color text_elements_color{0, 0, 0};
    JoiningMotion joining{0.0f, 0.0f, 0.0f};

    // Missing values read as 0, missing colours as black, missing fonts as none.
    static TasksListLook from_skin(const std::string& path);
};

// "r; g; b" as an opaque colour: the integers at the start and after the first and second ";",
// 0 where one is missing.
Engine::Color panel_color(const std::string& text);

class TasksListPanel {
public:
    TasksListPanel(FieldServices* desktop, const std::string& path, const TaskPictureSource& pictures);
    ~TasksListPanel();
    TasksListPanel(const TasksListPanel&) = delete;
    TasksListPanel& operator=(const TasksListPanel&) = delete;

    void draw(Engine::Graphics& g, float dt);
    void clear() { m_elements.clear(); }

    const std::vector<TaskElement>& elements() const { return m_elements; }
    // (x, y, x + w, y + h) of the list now: below the title while the title shows.
    math::Box2 rect() const;
    const boost::shared_ptr<Engine::MemoryImage>& title_image() const { return m_title_image; }

private:
    bool is_finished(const TaskElement& element) const;
    bool has_element(int32_t task) const;
    void add_element(int32_t task);
    void make_title();
    void remake(TaskElement& element) const;
    boost::shared_ptr<Engine::MemoryImage> element_image(int32_t task, const std::wstring& text) const;
    void draw_element(Engine::Graphics& g, const TaskElement& element) const;

    FieldServices* m_desktop;
    std::string m_path;
    TaskPictureSource m_pictures;
    boost::shared_ptr<Engine::MemoryImage> m_title_image;
    VisiblePart m_title_part;
    std::vector<TaskElement> m_elements;
    std::vector<int32_t> m_missing; // shown tasks without a line, kept to spare an allocation a frame
    TasksListLook m_look;
};

} // namespace tovak::brakken::gui
