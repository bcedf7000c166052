/*
 * Builds a tooltip around one static text. The constructor picks the wording, then a font, wraps
 * and measures the text, and only then hands it to the base class, which sizes the frame around
 * it. The text is shared by this class and the base, and the destructor has both let go of it.
 */
#include "library/ui/gui/TextTooltip.h"

#include "engine/app/AppBase.h"
#include "engine/graphics/Font.h"
#include "library/TextConversion.h"
#include "library/ui/Skin.h"
#include "library/ui/gui/StaticText.h"

#include <boost/make_shared.hpp>
#include <exception>

namespace tovak::ui {

namespace {

// The width the text wraps at: a third of the application's screen.
int wrap_width()
{
    const int screen_width = Engine::gApplication != nullptr ? Engine::gApplication->mWidth : screen_size().width;
    return screen_width / 3;
}

} // namespace

// Members are destroyed in reverse order, which would take the font before the text, so the
// destructor drops the text by hand.
struct TextTooltip::Impl {
    boost::shared_ptr<StaticText> text;
    std::unique_ptr<Engine::Font> fallback_font;
};

TextTooltip::TextTooltip(const std::string& skin_path, const std::wstring& text)
    : Tooltip(skin_path), m_impl(std::make_unique<Impl>())
{
    Skin& skin = control_skin();
    m_impl->text = boost::make_shared<StaticText>();
    m_impl->text->set_position({padding_left(), padding_top()});
    if (text.empty()) {
        m_impl->text->set_text(skin.text(skin_path + "/text"));
    } else {
        const std::string key = to_narrow_string(text);
        m_impl->text->set_text(skin.has_text(key) ? skin.text(key) : text);
    }
    Engine::Font* font = nullptr;
    try {
        font = skin.font(skin_path + "/font");
    } catch (const std::exception&) {
        if (Engine::gApplication != nullptr)
            m_impl->fallback_font.reset(Engine::gApplication->CreateSysFont("SansSerif", 14, 0));
        // Still null when there is no application to make the font.
        font = m_impl->fallback_font.get();
    }
    m_impl->text->set_font(font);
    m_impl->text->set_color(skin.color(skin_path + "/text"));
    m_impl->text->set_dimensions({wrap_width(), 0});
    m_impl->text->fit_to_text();
    // Last, because the base measures the content at this moment.
    set_content(m_impl->text);
}

TextTooltip::~TextTooltip()
{
    // The text goes before the fallback font it draws with.
    set_content({});
    m_impl->text.reset();
}

const std::wstring& TextTooltip::text() const { return m_impl->text->text(); }
StaticText& TextTooltip::static_text() const { return *m_impl->text; }

} // namespace tovak::ui
