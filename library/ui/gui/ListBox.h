#pragma once
// The skinned list of wide-text lines (the player list, the editor's lists). It keeps the full
// text of every item while the line it shows is shortened with "..." to fit, reports single and
// double clicks to handlers, and has its own skinned scroll bar exactly while its lines do not
// fit its height.
#include "engine/widgets/ListWidget.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Image;
class WidgetContainer;
} // namespace Engine

namespace tovak::ui {

class ScrollBar;

class ListBox : public Engine::ListWidget {
public:
    using LineHandler = std::function<void(int line)>;

    // Reads the look from the skin path and adds the box to the parent widget.
    ListBox(Engine::WidgetContainer& parent, const std::string& skin_path);
    ~ListBox() override;
    ListBox(const ListBox&) = delete;
    ListBox& operator=(const ListBox&) = delete;

    int add_item(const std::wstring& text);
    void remove_item(int index);
    void clear();
    std::wstring item_text(int index) const;
    int selected_index() const { return mSelectIdx; }
    int line_count() const { return static_cast<int>(mLines.size()); }
    void set_on_click(LineHandler handler) { m_on_click = std::move(handler); }
    void set_on_double_click(LineHandler handler) { m_on_double_click = std::move(handler); }

    ScrollBar* scroll_bar() const { return m_scroll_bar.get(); }
    int id() const { return mId; }

    void Draw(Engine::Graphics* g) override;
    void MouseLeave() override;
    void Sort(bool ascending) override;
    std::wstring GetLine(int index) override;
    void RemoveLine(int index) override;
    void RemoveAll() override;

    virtual void on_line_clicked(int line);
    virtual void on_line_double_clicked(int line);
    virtual void on_highlight_changed(int old_line, int new_line);
    virtual std::shared_ptr<ScrollBar> create_scroll_bar();

    // The box registered under a widget id, null when none.
    static ListBox* find(int id);
    // The list listener shared by every box.
    static Engine::ListListener& listener();

private:
    void read_skin();
    void update_scroll_bar();

    std::string m_skin_path;
    Engine::Image* m_background = nullptr;
    LineHandler m_on_double_click;
    LineHandler m_on_click;
    std::vector<std::wstring> m_items;
    Engine::WidgetContainer* m_parent;
    std::shared_ptr<ScrollBar> m_scroll_bar;
};

} // namespace tovak::ui
