/*
 * Keeps the list of rectangle holders and an overlay widget that lets the mouse highlight and drag
 * them. Holders enter and leave the list from their own constructor and destructor, through the
 * global manager pointer set at that moment. While the overlay is shown the widget manager holds
 * it, and the mouse events it receives update the hovered and dragged holders that Draw() paints;
 * hiding takes it back.
 */
#include "library/ui/gui/VisualHoldersManager.h"

#include "engine/app/AppBase.h"
#include "engine/graphics/Graphics.h"
#include "engine/widgets/Widget.h"
#include "engine/widgets/WidgetManager.h"
#include "library/ui/gui/RectanglePropertyHolderBase.h"

#include <algorithm>

namespace tovak::ui {

namespace {
UiVisualHoldersManager* g_manager = nullptr;
} // namespace

class UiVisualHoldersManager::Impl : public Engine::Widget {
public:
    std::list<RectanglePropertyHolderBase*> holders;
    bool shown = false;
    RectanglePropertyHolderBase* dragged = nullptr;
    RectanglePropertyHolderBase* hovered = nullptr;
    int last_x = 0;
    int last_y = 0;

    // The last registered active holder whose rectangle holds the point.
    RectanglePropertyHolderBase* holder_at(int x, int y)
    {
        for (auto it = holders.rbegin(); it != holders.rend(); ++it) {
            RectanglePropertyHolderBase& holder = **it;
            const auto at = holder.absolute_position();
            const auto size = holder.dimensions();
            // The right and bottom bounds are exclusive: a holder at x 10 of width 5 takes 10 to
            // 14.
            if (x >= at.x && x < at.x + size.width && y >= at.y && y < at.y + size.height && holder.is_active())
                return &holder;
        }
        return nullptr;
    }

    void MouseMove(int x, int y) override
    {
        hovered = holder_at(x, y);
        MarkDirty();
    }

    // Only the left button (0) drags.
    void MouseDown(int x, int y, int button, int) override
    {
        if (button != 0)
            return;
        // Null when the press hits no holder, and MouseDrag() then does nothing.
        dragged = holder_at(x, y);
        last_x = x;
        last_y = y;
    }

    void MouseDrag(int x, int y) override
    {
        if (dragged == nullptr)
            return;
        const auto at = dragged->position();
        // Adds the pointer's step since the last event: with last_x 100 and x 103 a holder at 20
        // moves to 23. Updating last_x and last_y below keeps a step from counting twice.
        dragged->set_position({at.x + x - last_x, at.y + y - last_y});
        last_x = x;
        last_y = y;
        MarkDirty();
    }

    void MouseUp(int, int, int button, int) override
    {
        if (button == 0)
            dragged = nullptr;
    }

    void Draw(Engine::Graphics* g) override
    {
        RectanglePropertyHolderBase* holder = dragged != nullptr ? dragged : hovered;
        if (holder == nullptr)
            return;
        // Kept so that the colour can be put back for whatever draws next with this Graphics.
        const Engine::Color old = g->GetColor();
        const auto at = holder->absolute_position();
        const auto size = holder->dimensions();
        const Engine::Rect rect(at.x, at.y, size.width - 1, size.height - 1);
        g->SetColor(Engine::Color(255, 255, 255, dragged != nullptr ? 25 : 75));
        g->FillRect(rect);
        g->SetColor(Engine::Color(255, 0, 0));
        g->DrawRect(rect);
        g->SetColor(old);
    }

    void forget(RectanglePropertyHolderBase* holder)
    {
        holders.remove(holder);
        // These pointers do not own the holder; left set, they would dangle once a holder
        // destroyed in mid-drag is gone.
        if (dragged == holder)
            dragged = nullptr;
        if (hovered == holder)
            hovered = nullptr;
    }
};

// Both members name the same widget: m_impl for use, m_owned for deletion. m_impl is declared
// first, so it is set when m_owned reads it.
UiVisualHoldersManager::UiVisualHoldersManager() : m_impl(new Impl()), m_owned(m_impl) { }

UiVisualHoldersManager::~UiVisualHoldersManager()
{
    if (g_manager == this)
        g_manager = nullptr;
    // The widget manager deletes a shown overlay, so ownership is given up here to avoid a second
    // delete.
    if (m_impl->shown)
        (void)m_owned.release();
}

void UiVisualHoldersManager::register_holder(RectanglePropertyHolderBase& holder)
{
    m_impl->holders.remove(&holder);
    m_impl->holders.push_back(&holder);
}

void UiVisualHoldersManager::unregister_holder(RectanglePropertyHolderBase& holder) { m_impl->forget(&holder); }

const std::list<RectanglePropertyHolderBase*>& UiVisualHoldersManager::holders() const { return m_impl->holders; }

void UiVisualHoldersManager::show_overlay()
{
    if (m_impl->shown || Engine::gApplication == nullptr || Engine::gApplication->mWidgetManager == nullptr)
        return;
    m_impl->Resize(0, 0, Engine::gApplication->mWidth, Engine::gApplication->mHeight);
    Engine::gApplication->mWidgetManager->AddWidget(m_impl);
    m_impl->shown = true;
}

void UiVisualHoldersManager::hide_overlay()
{
    if (!m_impl->shown)
        return;
    if (Engine::gApplication != nullptr && Engine::gApplication->mWidgetManager != nullptr)
        Engine::gApplication->mWidgetManager->RemoveWidget(m_impl);
    m_impl->shown = false;
}

bool UiVisualHoldersManager::is_overlay_shown() const { return m_impl->shown; }

Engine::Widget& UiVisualHoldersManager::overlay() { return *m_impl; }

RectanglePropertyHolderBase::RectanglePropertyHolderBase(const std::string& group_name, bool common)
    : UiPropertyHolder(group_name, common)
{
    // A holder made while no manager is set is not listed until register_holder() is called for
    // it.
    if (g_manager != nullptr)
        g_manager->register_holder(*this);
}

RectanglePropertyHolderBase::~RectanglePropertyHolderBase()
{
    if (g_manager != nullptr)
        g_manager->unregister_holder(*this);
}

UiVisualHoldersManager* visual_holders_manager() { return g_manager; }

void set_visual_holders_manager(UiVisualHoldersManager* manager) { g_manager = manager; }

bool is_capturing_input() { return g_manager != nullptr && g_manager->is_overlay_shown(); }

} // namespace tovak::ui
