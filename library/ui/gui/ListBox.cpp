/*
 * Connects the engine's list widget to the skin, the full item texts and the click handlers. One
 * registry holds the boxes by id, and its shared listener turns an engine callback into a call on
 * the right ListBox. add_item, remove_item and clear change texts and shown lines together, then
 * call update_scroll_bar, which needs the new line count. A box enrols before joining its parent
 * and leaves the registry first when destroyed.
 */
#include "library/ui/gui/ListBox.h"

#include "engine/graphics/Font.h"
#include "engine/graphics/Graphics.h"
#include "engine/widgets/ListListener.h"
#include "library/ui/Skin.h"
#include "library/ui/gui/Control.h"
#include "library/ui/gui/ListColors.h"
#include "library/ui/gui/ScrollBar.h"
#include "library/ui/gui/WidgetRegistry.h"

namespace tovak::ui {

namespace impl {

class LBListener : public Engine::ListListener {
public:
    void OnListClick(int id, int line, int click_count) override
    {
        ListBox* box = ListBox::find(id);
        if (box == nullptr)
            return;
        if (click_count == 1)
            box->on_line_clicked(line);
        else if (click_count == 2)
            box->on_line_double_clicked(line);
    }
    void OnListClosed(int) override { }
    void OnListHighlight(int id, int old_line, int new_line) override
    {
        if (ListBox* box = ListBox::find(id))
            box->on_highlight_changed(old_line, new_line);
    }
};

} // namespace impl

namespace {

using ListBoxRegistry = WidgetRegistry<ListBox, impl::LBListener>;

ListBoxRegistry& TheListBoxes()
{
    // Built on first use, so a box created during static initialisation finds it ready.
    static ListBoxRegistry registry;
    return registry;
}

// Lines narrower than the box by this much fit; the rest is left for the scroll bar and margins.
constexpr int kTextMargin = 30;

} // namespace

ListBox* ListBox::find(int id) { return TheListBoxes().find(id); }

Engine::ListListener& ListBox::listener() { return TheListBoxes().listener; }

// The id is taken in the base initialiser, since ListWidget needs it before the body runs; the
// increment gives each box a new one.
ListBox::ListBox(Engine::WidgetContainer& parent, const std::string& skin_path)
    : Engine::ListWidget(++TheListBoxes().last_id, nullptr, &TheListBoxes().listener), m_skin_path(skin_path),
      m_parent(&parent)
{
    TheListBoxes().enrol(mId, this, [this] { read_skin(); });
    parent.AddWidget(this);
}

ListBox::~ListBox()
{
    // From here on find() answers null for this id, so a late list callback is ignored instead of
    // reaching a half-destroyed box.
    TheListBoxes().boxes.erase(mId);
    // The parent may already have dropped the box, hence the HasWidget test.
    if (m_parent != nullptr && m_parent->HasWidget(this))
        m_parent->RemoveWidget(this);
    m_scroll_bar.reset();
}

void ListBox::read_skin()
{
    Skin& skin = control_skin();
    const std::string& p = m_skin_path;
    mFont = skin.font(p + "/font");
    const auto place = skin.position(p);
    const auto size = skin.dimensions(p);
    Resize(place.x, place.y, size.width, size.height);
    m_background = skin.find_image(p + "/background");
    read_skin_colors(*this, p, m_background != nullptr,
        {{"/text", COLOR_TEXT}, {"/hilite", COLOR_HILITE}, {"/select", COLOR_SELECT},
            {"/select_text", COLOR_SELECT_TEXT}});
}

int ListBox::add_item(const std::wstring& text)
{
    m_items.push_back(text);
    std::wstring shown = text;
    if (mFont != nullptr) {
        const int room = mWidth - kTextMargin;
        // Each pass cuts the original text one character shorter before adding the dots: "abcdef"
        // becomes "abcde...", then "abcd...". At worst just "..." is left, even if that is too
        // wide. A box width of 200 leaves room for 170.
        for (size_t n = text.size(); mFont->GetStringWidth(shown) > room && n > 0; --n)
            shown = text.substr(0, n - 1) + L"...";
    }
    const int line = AddLine(shown, false);
    update_scroll_bar();
    return line;
}

void ListBox::remove_item(int index)
{
    if (index < 0 || index >= static_cast<int>(m_items.size()))
        return;
    m_items.erase(m_items.begin() + index);
    RemoveLine(index);
    update_scroll_bar();
    // Keeps the selection inside the list: an mSelectIdx of 2 with two lines left becomes 1.
    if (mLines.empty())
        mSelectIdx = -1;
    else if (mSelectIdx >= static_cast<int>(mLines.size()))
        mSelectIdx = static_cast<int>(mLines.size()) - 1;
}

void ListBox::clear()
{
    RemoveAll();
    m_items.clear();
    update_scroll_bar();
}

std::wstring ListBox::item_text(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_items.size()))
        return {};
    return m_items[index];
}

void ListBox::update_scroll_bar()
{
    int line_height = mItemHeight;
    // An mItemHeight of -1 means the font decides; without a font, lines count as 0 high.
    if (line_height == -1)
        line_height = mFont != nullptr ? mFont->GetHeight() : 0;
    const int content = line_height * static_cast<int>(mLines.size()) + 8;
    // Ten lines of 20 need 208: a height of 207 gets a bar, 208 doesn't. A bar already there is
    // kept, not rebuilt.
    if (mHeight < content) {
        if (!m_scroll_bar) {
            m_scroll_bar = create_scroll_bar();
            m_scroll_bar->attach(*this);
        }
    } else if (m_scroll_bar) {
        m_scroll_bar.reset();
    }
}

void ListBox::Draw(Engine::Graphics* g)
{
    // Painted first, since the base then draws the lines over it.
    if (m_background != nullptr)
        g->DrawImage(m_background, 0, 0);
    Engine::ListWidget::Draw(g);
}

void ListBox::MouseLeave()
{
    Engine::ListWidget::MouseLeave();
    MarkDirty();
}

void ListBox::Sort(bool ascending) { Engine::ListWidget::Sort(ascending); }
std::wstring ListBox::GetLine(int index) { return Engine::ListWidget::GetLine(index); }
void ListBox::RemoveLine(int index) { Engine::ListWidget::RemoveLine(index); }
void ListBox::RemoveAll() { Engine::ListWidget::RemoveAll(); }

void ListBox::on_line_clicked(int line)
{
    MarkDirty();
    // Done before the handler runs, so the handler can read the new selection through
    // selected_index().
    SetSelection(line);
    if (m_on_click)
        m_on_click(line);
}

void ListBox::on_line_double_clicked(int line)
{
    if (m_on_double_click)
        m_on_double_click(line);
}

void ListBox::on_highlight_changed(int, int) { MarkDirty(); }

// A subclass may supply another bar, but not null: update_scroll_bar calls attach on the result at
// once.
std::shared_ptr<ScrollBar> ListBox::create_scroll_bar()
{
    return std::make_shared<ScrollBar>(m_skin_path + "/scrollbar");
}

} // namespace tovak::ui
