/*
 * Builds a table of image, font and colour for four states from the skin, then draws the current
 * row with the caption centred on it. The state callbacks set current after BasicButton's own
 * handling and mark the button dirty. If the skin gives no size, on_draw also resizes the button
 * around a stored centre before drawing, so adjust_position has to keep that centre up to date.
 */
#include "library/ui/gui/ImageTextPushButton.h"

#include "engine/graphics/Font.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Image.h"
#include "library/Logger.h"
#include "library/ui/Skin.h"

#include <array>

namespace tovak::ui {

namespace {

enum State { kNormal = 0, kActive = 1, kSelected = 2, kDisabled = 3 };
// Indexed by State and used as the last part of each skin path, so the order has to match the
// enum.
const char* const kStateNames[] = {"normal", "active", "selected", "disabled"};

struct StateLook {
    Engine::Image* image = nullptr;
    Engine::Font* font = nullptr;
    Engine::Color color = Engine::Color::White;
};

} // namespace

struct ImageTextPushButton::Impl {
    std::array<StateLook, 4> states;
    // Never kDisabled: on_draw and image() ask is_enabled() instead, so the state from before
    // disabling survives.
    int current = kNormal;
    std::wstring caption;
    bool auto_size = false;
    Point centre;

    // The current state's picture decides the size, otherwise the caption in that state's font;
    // with neither it is (0, 0).
    Size natural_size()
    {
        const StateLook& look = states[static_cast<size_t>(current)];
        if (look.image != nullptr)
            return {look.image->mWidth, look.image->mHeight};
        if (caption.empty() || look.font == nullptr)
            return {};
        return {look.font->GetStringWidth(caption), look.font->GetHeight()};
    }
};

ImageTextPushButton::ImageTextPushButton(Control& parent, const std::string& skin_path)
    : BasicButton(parent, skin_path), m_impl(std::make_unique<Impl>())
{
    Skin& skin = control_skin();
    // A "type" of "big" makes the style "menu/buttons/big"; size, sound and state looks then come
    // from there, while the caption's path is still read from skin_path.
    const std::string style = skin.value_exist(skin_path, "type")
        ? "menu/buttons/" + skin.value<std::string>(skin_path, "type")
        : skin_path;
    set_dimensions(skin.dimensions(style));
    if (skin.value_exist(style, "sound_path"))
        set_sound_path(skin.value<std::string>(style, "sound_path"));
    Engine::Font* common_font = skin.find_font(style + "/font");
    for (size_t i = 0; i < m_impl->states.size(); ++i) {
        StateLook& look = m_impl->states[i];
        const std::string state_path = style + "/" + kStateNames[i];
        look.image = skin.find_image(state_path);
        look.color = skin.color(state_path);
        Engine::Font* own_font = skin.find_font(state_path + "/font");
        // A state without a font of its own shares the style's.
        look.font = own_font != nullptr ? own_font : common_font;
        if (look.font == nullptr)
            error_log << "No " << kStateNames[i] << ".font for " << skin_path << std::endl;
    }
    const std::string text_path = skin.value<std::string>(skin_path, "text_path");
    if (!text_path.empty())
        m_impl->caption = skin.text("menu/buttons/" + text_path);
    if (dimensions() == Size()) {
        m_impl->auto_size = true;
        const Size natural = m_impl->natural_size();
        // At position (100, 50) a natural size of 40 x 20 gives the centre (120, 60); a state of
        // 60 x 30 is then placed at (90, 45).
        m_impl->centre = {position().x + natural.width / 2, position().y + natural.height / 2};
        set_dimensions(natural);
    }
}

ImageTextPushButton::~ImageTextPushButton() = default;

bool ImageTextPushButton::is_editable() { return !is_multi_instance(); }

void ImageTextPushButton::adjust_position(Point& point)
{
    if (!m_impl->auto_size)
        return;
    const Size natural = m_impl->natural_size();
    m_impl->centre = {point.x + natural.width / 2, point.y + natural.height / 2};
}

void ImageTextPushButton::adjust_dimensions(Size&) { }

void ImageTextPushButton::on_draw(Engine::Graphics& g)
{
    // Runs before dimensions() is read below, so picture and caption use the new size. Halves are
    // cut the same way here and in adjust_position (41 / 2 is 20), so an odd size causes no drift.
    if (m_impl->auto_size) {
        const Size natural = m_impl->natural_size();
        set_dimensions(natural);
        set_position({m_impl->centre.x - natural.width / 2, m_impl->centre.y - natural.height / 2});
    }
    const Size size = dimensions();
    const StateLook& current = m_impl->states[static_cast<size_t>(m_impl->current)];
    const StateLook& disabled = m_impl->states[kDisabled];
    if (Engine::Image* image = this->image(); image != nullptr)
        g.DrawImage(image, 0, 0, size.width, size.height);
    if (m_impl->caption.empty())
        return;
    if (current.font == nullptr) {
        error_log << "!m->current->font, base = " << skin_path() << std::endl;
        return;
    }
    Engine::Font& font = *current.font;
    const int x = (size.width - font.GetStringWidth(m_impl->caption)) / 2;
    // y is the baseline: a button height of 30, font height of 20 and ascent of 15 give 15 + 5 =
    // 20.
    const int y = font.GetAscent() + (size.height - font.GetHeight()) / 2;
    // A disabled caption keeps the current state's font and takes just the colour from the
    // disabled state.
    font.DrawString(&g, x, y, m_impl->caption, is_enabled() ? current.color : disabled.color, Engine::Rect(0, 0, 0, 0));
}

void ImageTextPushButton::on_selected()
{
    BasicButton::on_selected();
    m_impl->current = kSelected;
    mark_dirty();
}

void ImageTextPushButton::on_deselected()
{
    BasicButton::on_deselected();
    m_impl->current = is_activated() ? kActive : kNormal;
    mark_dirty();
}

void ImageTextPushButton::on_activated()
{
    BasicButton::on_activated();
    m_impl->current = is_selected() ? kSelected : kActive;
    mark_dirty();
}

void ImageTextPushButton::on_deactivated()
{
    BasicButton::on_deactivated();
    // Normal even if is_selected() is still true; on_activated brings the selected look back.
    m_impl->current = kNormal;
    mark_dirty();
}

void ImageTextPushButton::set_text(const std::wstring& caption) { m_impl->caption = caption; }
const std::wstring& ImageTextPushButton::text() const { return m_impl->caption; }
int ImageTextPushButton::current_state() const { return m_impl->current; }

Engine::Image* ImageTextPushButton::image() const
{
    const auto& states = m_impl->states;
    return is_enabled() ? states[static_cast<size_t>(m_impl->current)].image : states[kDisabled].image;
}

} // namespace tovak::ui
