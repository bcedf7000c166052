/*
 * Draws a list's scroll bar from skin images and falls back to the engine's own drawing where an
 * image is missing. An arrow press goes through BL to the bar's SetValue, and position changes
 * reach the list through SBListener. attach ties the bar to one list at a time by setting the
 * list's mScrollbar, the listener's pointer and m_list together. Mouse handlers and Update choose
 * the thumb image through show_thumb, which asks for a redraw only on a change.
 */
#include "library/ui/gui/ScrollBar.h"

#include "engine/graphics/Graphics.h"
#include "engine/widgets/ListWidget.h"
#include "library/ui/Skin.h"
#include "library/ui/gui/Control.h"

#include <exception>
#include <memory>

namespace tovak::ui {

namespace {

// Looks the three state images up in order; the first missing one leaves the rest unset and
// gives no current image, so the engine's drawing stands in.
Engine::Image* StateImages(const std::string& path, Engine::Image*& normal, Engine::Image*& active,
    Engine::Image*& selected, const char* normal_name, const char* active_name, const char* selected_name)
{
    Skin& skin = control_skin();
    try {
        normal = skin.image(path + normal_name);
        active = skin.image(path + active_name);
        selected = skin.image(path + selected_name);
        return normal;
    } catch (const std::exception&) {
        return nullptr;
    }
}

} // namespace

ScrollBarButton::ScrollBarButton(ScrollBar& bar, int direction, const std::string& skin_path)
    : Engine::ScrollbuttonWidget(direction, nullptr, direction), m_bar(&bar), m_direction(direction), m_listener(*this)
{
    // The base constructor was given a null listener because m_listener, a member, is built only
    // after the base.
    mButtonListener = &m_listener;
    m_current = StateImages(skin_path, m_normal, m_active, m_selected, "/normal", "/active", "/selected");
    // The button puts itself into the bar's children, so the code that creates it must not add it
    // again.
    bar.AddWidget(this);
}

void ScrollBarButton::show(Engine::Image* image)
{
    m_current = image;
    MarkDirty();
}

void ScrollBarButton::Draw(Engine::Graphics* g)
{
    if (m_current != nullptr)
        g->DrawImage(m_current, 0, 0);
    else
        Engine::ScrollbuttonWidget::Draw(g);
}

void ScrollBarButton::MouseEnter()
{
    Engine::ScrollbuttonWidget::MouseEnter();
    show(m_active);
}

void ScrollBarButton::MouseLeave()
{
    Engine::ScrollbuttonWidget::MouseLeave();
    show(m_normal);
}

void ScrollBarButton::MouseDown(int x, int y, int button, int clickCount)
{
    show(m_selected);
    Engine::ScrollbuttonWidget::MouseDown(x, y, button, clickCount);
}

void ScrollBarButton::MouseUp(int x, int y, int button, int clickCount)
{
    Engine::ScrollbuttonWidget::MouseUp(x, y, button, clickCount);
    // A release returns to the active image, not the normal one; MouseLeave brings the normal one
    // back.
    show(m_active);
}

void ScrollBarButton::BL::OnButtonDown(int)
{
    // One unit of the bar's value is one line, as attach sets the maximum to the list's line
    // count. A bar without a list ignores the press.
    ScrollBar& bar = *m_button->m_bar;
    if (bar.list() == nullptr)
        return;
    switch (m_button->m_direction) {
    case 1:
    case 3:
        bar.SetValue(bar.mValue - 1.0);
        break;
    case 2:
    case 4:
        bar.SetValue(bar.mValue + 1.0);
        break;
    default:
        break;
    }
}

void ScrollBar::SBListener::OnScrollPositionChanged(int id, double value)
{
    if (m_list != nullptr)
        m_list->OnScrollPositionChanged(id, value);
}

ScrollBar::ScrollBar(const std::string& skin_path)
    : Engine::ScrollbarWidget(0, nullptr), m_scroll_listener(std::make_shared<SBListener>())
{
    mScrollListener = m_scroll_listener.get();
    Skin& skin = control_skin();
    const auto size = skin.dimensions(skin_path);
    Resize(0, 0, size.width, size.height);
    // Without skinned dimensions m_thumb_length stays -1, which makes GetThumbSize and show_thumb
    // leave the thumb to the engine.
    if (skin.value_exist(skin_path + "/thumb", "dimensions"))
        m_thumb_length = skin.dimensions(skin_path + "/thumb").height;

    // Our skinned arrows take the place of the engine's plain ones.
    for (std::unique_ptr<Engine::ScrollbuttonWidget>* arrow : {&mUpButton, &mDownButton}) {
        // The arrow has to leave the child list before reset destroys it, or the container would
        // keep a dangling pointer.
        RemoveWidget(arrow->get());
        arrow->reset();
    }
    mUpButton = std::make_unique<ScrollBarButton>(*this, 1, skin_path + "/buttons/up");
    mDownButton = std::make_unique<ScrollBarButton>(*this, 2, skin_path + "/buttons/down");
    mUpButton->SetDisabled(true);
    mDownButton->SetDisabled(true);

    m_current_thumb = StateImages(skin_path, m_thumb_normal, m_thumb_active, m_thumb_selected, "/thumb_normal",
        "/thumb_active", "/thumb_selected");
    try {
        m_track = skin.image(skin_path + "/background");
    } catch (const std::exception&) {
        m_track = nullptr;
    }
}

ScrollBar::~ScrollBar()
{
    // m_list is a plain pointer, so an attached list must still exist when the bar is destroyed.
    // Clearing mScrollbar keeps the list from using a dead bar.
    if (m_list != nullptr && m_list->mScrollbar == this) {
        m_list->RemoveWidget(this);
        m_list->mScrollbar = nullptr;
    }
}

void ScrollBar::attach(Engine::ListWidget& list)
{
    if (m_list != nullptr && m_list != &list) {
        m_list->RemoveWidget(this);
        m_list->mScrollbar = nullptr;
    }
    // A list 300 wide with a bar 16 wide puts the bar at x 284. The height stays the one from the
    // skin.
    ResizeScrollbar(list.mWidth - mWidth, 0, mWidth, mHeight);
    SetMaximum(static_cast<double>(list.GetLineCount()));
    SetPageSize(list.mPageSize);
    list.mScrollbar = this;
    // On a first attach the listener has no list until here, so a position change raised while the
    // maximum and page size are set is not passed on.
    m_scroll_listener->m_list = &list;
    // Attaching the same list again refreshes the place, maximum and page size but must not add
    // the bar twice. The test needs the old m_list, so that is overwritten last.
    if (m_list != &list)
        list.AddWidget(this);
    m_list = &list;
}

int ScrollBar::GetThumbSize()
{
    if (m_thumb_length != -1)
        return m_thumb_length;
    return Engine::ScrollbarWidget::GetThumbSize();
}

void ScrollBar::Draw(Engine::Graphics* g)
{
    if (m_track == nullptr) {
        Engine::ScrollbarWidget::Draw(g);
        return;
    }
    // Only the track and thumb are drawn here; the arrows are child widgets with their own Draw.
    g->DrawImage(m_track, 0, 0);
    DrawThumb(g, 0, GetThumbPosition(), mWidth, GetThumbSize());
}

void ScrollBar::DrawThumb(Engine::Graphics* g, int x, int y, int width, int height)
{
    if (m_current_thumb != nullptr)
        g->DrawImage(m_current_thumb, x, y);
    else
        Engine::ScrollbarWidget::DrawThumb(g, x, y, width, height);
}

bool ScrollBar::over_thumb(int x, int y)
{
    const int top = GetThumbPosition();
    // The lower edge is exclusive: a thumb at 40 with size 20 covers y 40 to 59.
    return x >= 0 && x < mWidth && y >= top && y < top + GetThumbSize();
}

void ScrollBar::show_thumb(Engine::Image* image)
{
    // Without a skinned thumb size the engine decides the thumb, and only the normal image shows.
    if (m_thumb_length == -1)
        image = m_thumb_normal;
    // With no skinned thumb at all, the engine's drawing stays in use.
    if (m_current_thumb == nullptr && m_thumb_normal == nullptr)
        return;
    if (image == m_current_thumb)
        return;
    m_current_thumb = image;
    MarkDirty();
}

void ScrollBar::MouseMove(int x, int y)
{
    Engine::ScrollbarWidget::MouseMove(x, y);
    show_thumb(over_thumb(x, y) ? m_thumb_active : m_thumb_normal);
}

void ScrollBar::MouseUp(int x, int y, int button, int clickCount)
{
    Engine::ScrollbarWidget::MouseUp(x, y, button, clickCount);
    const Engine::WidgetPoint absolute = GetAbsolutePosition();
    show_thumb(over_thumb(x + mX - absolute.mX, y + mY - absolute.mY) ? m_thumb_active : m_thumb_normal);
}

void ScrollBar::MouseLeave()
{
    Engine::ScrollbarWidget::MouseLeave();
    show_thumb(m_thumb_normal);
}

void ScrollBar::Update()
{
    Engine::ScrollbarWidget::Update();
    // There is no MouseDown override, so a press on the thumb is noticed here and shows the
    // selected image until MouseUp or another handler picks a new one.
    if (m_thumb_length != -1 && mPressedOnThumb)
        show_thumb(m_thumb_selected);
}

} // namespace tovak::ui
