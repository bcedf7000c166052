/*
 * A text field built directly on the engine's edit widget, drawing its look from the skin. All
 * boxes share one registry and one listener; the engine names a box by id, and the listener uses
 * the registry to find the box and ask its key filter.
 */
#include "library/ui/gui/EditBox.h"

#include "engine/graphics/Graphics.h"
#include "engine/widgets/EditListener.h"
#include "library/ui/Skin.h"
#include "library/ui/gui/Control.h"
#include "library/ui/gui/ListColors.h"
#include "library/ui/gui/WidgetRegistry.h"

namespace tovak::ui {

namespace impl {

class EBListener : public Engine::EditListener {
public:
    void OnEditEnter(int, const std::wstring&) override { }
    bool AcceptsKey(int id, int key) override
    {
        // An id that is no longer registered refuses the key.
        EditBox* box = EditBox::find(id);
        return box != nullptr && box->filter_key(key);
    }
    bool AcceptsChar(int, wchar_t) override { return true; }
    bool AcceptsText(int, const std::wstring&) override { return true; }
};

} // namespace impl

namespace {

using EditBoxRegistry = WidgetRegistry<EditBox, impl::EBListener>;

EditBoxRegistry& TheEditBoxes()
{
    // Built on first use, so it exists before the first box takes an id from it.
    static EditBoxRegistry registry;
    return registry;
}

} // namespace

EditBox* EditBox::find(int id) { return TheEditBoxes().find(id); }

Engine::EditListener& EditBox::listener() { return TheEditBoxes().listener; }

// Each box takes the next id, which must be unique because the listener finds boxes by it.
EditBox::EditBox(Engine::WidgetContainer& parent, const std::string& skin_path)
    : Engine::EditWidget(++TheEditBoxes().last_id, &TheEditBoxes().listener), m_skin_path(skin_path), m_parent(&parent)
{
    TheEditBoxes().enrol(mId, this, [this] { read_skin(); });
    parent.AddWidget(this);
}

EditBox::~EditBox()
{
    // Leaves the registry first, so the listener can no longer find a box that is being destroyed.
    TheEditBoxes().boxes.erase(mId);
    // The parent may have dropped the widget already. It is dereferenced here, so it must outlive
    // the box.
    if (m_parent != nullptr && m_parent->HasWidget(this))
        m_parent->RemoveWidget(this);
}

void EditBox::read_skin()
{
    Skin& skin = control_skin();
    const std::string& p = m_skin_path;
    const auto place = skin.position(p);
    const auto size = skin.dimensions(p);
    Resize(place.x, place.y, size.width, size.height);
    // Without a skinned font the field keeps the engine's default one, so typing still measures.
    if (Engine::Font* font = skin.find_font(p + "/font"))
        SetFont(font);
    m_background = skin.find_image(p);
    read_skin_colors(*this, p, m_background != nullptr,
        {{"/text", COLOR_TEXT}, {"/hilite", COLOR_HILITE}, {"/hilite_text", COLOR_HILITE_TEXT}});
}

void EditBox::set_text(const std::wstring& text) { SetText(text, true); }

bool EditBox::filter_key(int) { return true; }
bool EditBox::filter_char(wchar_t) { return true; }
bool EditBox::filter_text(const std::wstring&) { return true; }

void EditBox::Draw(Engine::Graphics* g)
{
    // Drawn before the engine's part, so that text and cursor lie over the image.
    if (m_background != nullptr)
        g->DrawImage(m_background, 0, 0);
    Engine::EditWidget::Draw(g);
}

void EditBox::KeyChar(wchar_t ch)
{
    // The engine handles the character first, so the callback sees the text after the edit.
    Engine::EditWidget::KeyChar(ch);
    if (m_on_char)
        m_on_char();
}

} // namespace tovak::ui
