#pragma once
// The base of the message dialogs: a modal screen with a title line and a block of text read
// from the skin under the dialog's key. The key's "type" chooses the look ("menu/dialogs/" +
// type: size, background, fonts and colours of title and text); the key may name a background
// picture of its own, which then gives the dialog its size.
#include "gui/screens/BasicScreen.h"
#include "library/ui/gui/StringSpot.h"
#include "library/ui/gui/TextSpot.h"

#include <boost/shared_ptr.hpp>
#include <string>

namespace Engine {
class Image;
}

namespace tovak::brakken::gui {

class ModalScreenWithText : public BasicModalScreen {
public:
    // A title or text font the resources do not know raises "Font resource not found: " + id.
    ModalScreenWithText(ScreenSystem& system, const std::string& dialog_key);
    ~ModalScreenWithText() override;

    // Reads the title and the text of the key again and lays them out.
    void set_texts(const std::string& dialog_key);

    const std::string& dialog_key() const { return m_key; }
    const std::string& skin_root() const { return m_root; }
    const tovak::ui::StringSpot& title() const { return m_title; }
    const tovak::ui::TextSpot& text() const { return m_text; }

    void on_screen_control_draw(Engine::Graphics& g) override;

    // "menu/dialogs/" + the key's "type".
    static std::string dialog_root(const std::string& dialog_key);

private:
    boost::shared_ptr<Engine::Image> m_background;
    tovak::ui::StringSpot m_title;
    tovak::ui::TextSpot m_text;
    std::string m_key;
    std::string m_root;
};

} // namespace tovak::brakken::gui
