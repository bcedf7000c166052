/*
 * Fills a dialog from two skin keys: the dialog's own gives the texts, the text's place and
 * perhaps a background, while the type it names gives fonts, colours and the title's height. Since
 * set_texts takes a key, the wording can change while the type's look stays.
 */
#include "gui/screens/ModalScreenWithText.h"

#include "engine/graphics/Image.h"
#include "library/ui/Skin.h"
#include "library/ui/gui/ScreenControl.h"

namespace tovak::brakken::gui {

std::string ModalScreenWithText::dialog_root(const std::string& dialog_key)
{
    return "menu/dialogs/" + tovak::ui::skin()->value<std::string>(dialog_key, "type");
}

// The root is worked out twice because the base class is built before m_root exists.
ModalScreenWithText::ModalScreenWithText(ScreenSystem& system, const std::string& dialog_key)
    : BasicModalScreen(system, dialog_root(dialog_key)), m_key(dialog_key), m_root(dialog_root(dialog_key))
{
    tovak::ui::Skin& skin = *tovak::ui::skin();
    m_title.set_font(skin.font(m_root + "/title/font"));
    m_text.set_font(skin.font(m_root + "/text/font"));
    m_title.set_color(skin.color(m_root + "/title"));
    m_text.set_color(skin.color(m_root + "/text"));
    // Laid out on the type's own size: a background of the dialog's own does not move them.
    set_texts(m_key);
    if (skin.value_exist(m_key, "background")) {
        m_background = skin.load_image_file(skin.value<std::string>(m_key, "background"));
        // If no picture comes back, the background and size of the type stay.
        if (m_background) {
            control().set_background(m_background.get());
            control().set_dimensions(tovak::ui::Size(m_background->GetWidth(), m_background->GetHeight()));
        }
    }
}

ModalScreenWithText::~ModalScreenWithText() = default;

void ModalScreenWithText::set_texts(const std::string& dialog_key)
{
    tovak::ui::Skin& skin = *tovak::ui::skin();
    m_title.set_text(skin.text(dialog_key + "/@title"));
    m_text.set_text(skin.text(dialog_key + "/@text"));

    const tovak::ui::Size root = control_dimensions();
    const math::Dimensions2<int> title = m_title.text_size();
    // Centred across the dialog, with only y from the skin: a title 150 wide in a dialog 400 wide
    // starts at 125.
    m_title.set_position({(root.width - title.width) / 2, skin.position(m_root + "/title").y});
    m_title.set_dimensions(title.width, title.height);
    m_text.set_position(skin.position(dialog_key + "/text"));
    m_text.set_line_centering(true);
    m_text.set_dimensions(root.width, root.height);
}

void ModalScreenWithText::on_screen_control_draw(Engine::Graphics& g)
{
    m_title.draw(g);
    m_text.draw(g);
}

} // namespace tovak::brakken::gui
