#pragma once
// The skinned scroll bar of a list box: track and thumb images from the skin, two skinned arrows
// that move the attached list by exactly one line per press (holding them does not repeat), and a
// scroll listener that passes the bar's position on to the list.
#include "engine/widgets/ButtonListener.h"
#include "engine/widgets/ScrollListener.h"
#include "engine/widgets/ScrollbarWidget.h"
#include "engine/widgets/ScrollbuttonWidget.h"

#include <memory>
#include <string>

namespace Engine {
class Image;
class ListWidget;
} // namespace Engine

namespace tovak::ui {

class ScrollBar;

class ScrollBarButton : public Engine::ScrollbuttonWidget {
public:
    // 1 up, 2 down, 3 and 4 the horizontal directions.
    ScrollBarButton(ScrollBar& bar, int direction, const std::string& skin_path);

    void Draw(Engine::Graphics* g) override;
    void MouseEnter() override;
    void MouseLeave() override;
    void MouseDown(int x, int y, int button, int clickCount) override;
    void MouseUp(int x, int y, int button, int clickCount) override;

    Engine::Image* current_image() const { return m_current; }

    struct BL : Engine::ButtonListener {
        explicit BL(ScrollBarButton& button) : m_button(&button) { }
        using ButtonListener::OnButtonDown;
        void OnButtonDown(int id) override;
        ScrollBarButton* m_button;
    };

private:
    void show(Engine::Image* image);

    ScrollBar* m_bar;
    Engine::Image* m_normal = nullptr;
    Engine::Image* m_active = nullptr;
    Engine::Image* m_selected = nullptr;
    Engine::Image* m_current = nullptr;
    int m_direction;
    BL m_listener;
};

class ScrollBar : public Engine::ScrollbarWidget {
public:
    explicit ScrollBar(const std::string& skin_path);
    ~ScrollBar() override;

    // Moves the bar onto the list's right edge and into its children, leaving any earlier list.
    virtual void attach(Engine::ListWidget& list);

    Engine::ListWidget* list() const { return m_list; }
    Engine::Image* current_thumb_image() const { return m_current_thumb; }
    int thumb_length() const { return m_thumb_length; }

    void Draw(Engine::Graphics* g) override;
    void DrawThumb(Engine::Graphics* g, int x, int y, int width, int height) override;
    int GetThumbSize() override;
    void MouseMove(int x, int y) override;
    void MouseUp(int x, int y, int button, int clickCount) override;
    void MouseLeave() override;
    void Update() override;

    struct SBListener : Engine::ScrollListener {
        void OnScrollPositionChanged(int id, double value) override;
        Engine::ListWidget* m_list = nullptr;
    };

private:
    bool over_thumb(int x, int y);
    void show_thumb(Engine::Image* image);

    Engine::ListWidget* m_list = nullptr;
    Engine::Image* m_thumb_normal = nullptr;
    Engine::Image* m_thumb_active = nullptr;
    Engine::Image* m_thumb_selected = nullptr;
    Engine::Image* m_current_thumb = nullptr;
    int m_thumb_length = -1;
    Engine::Image* m_track = nullptr;
    std::shared_ptr<SBListener> m_scroll_listener;
};

} // namespace tovak::ui
