#pragma once
// A short picture story told in fragments: the current picture fades in large in the middle of
// the screen while its text is typed out; the next button makes it glide and shrink into its
// place on a comics page where the earlier fragments stand, and the next fragment begins. After
// the last one the whole page shows undimmed, and the next button ends the story. Used for the
// comics level action and for the opening story of a new campaign.
#include "gui/screens/BasicScreen.h"
#include "library/Geometry.h"
#include "library/ui/gui/ImageTextPushButton.h"
#include "library/ui/gui/StaticText.h"

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>
#include <string>
#include <vector>

namespace Engine {
class Image;
} // namespace Engine

namespace tovak::brakken::gui {

class ComicsScreen : public BasicScreen {
public:
    enum Stage { showing = 0, gliding = 1, finished = 2 };

    // Pictures images_folder + "/image" + i until the first missing one; each fragment's page
    // place from the common skin at fragments_path + "/fragment" + i, its text from the texts at
    // fragments_path + "/@text" + i. `done` runs once, when the story ends.
    ComicsScreen(ScreenSystem& system, const std::string& images_folder, const std::string& fragments_path,
        boost::function<void()> done);
    ~ComicsScreen() override;

    void show_fragment(size_t index);
    void on_next();
    // Pops the screen and runs the done callback, once.
    void finish();

    void start_push_effect() override;
    void on_calculate() override;
    void on_screen_control_draw(Engine::Graphics& g) override;

    size_t fragment_count() const { return m_fragments.size(); }
    size_t current() const { return m_current; }
    int stage() const { return m_stage; }
    int alpha() const { return m_alpha; }
    float progress() const { return m_progress; }
    const tovak::ui::StaticText& text() const { return m_text; }

private:
    // The glide is over: the next fragment, or the whole page after the last one.
    void end_glide();

    struct Fragment {
        boost::shared_ptr<Engine::Image> picture;
        math::Box2 page;
        std::wstring text;
    };

    tovak::ui::ImageTextPushButton m_next;
    tovak::ui::StaticText m_text;
    std::vector<Fragment> m_fragments;
    size_t m_current = 0;
    int m_stage = showing;
    int m_alpha = 0;
    float m_progress = 0.0f;
    boost::function<void()> m_done;
    bool m_ended = false;
};

} // namespace tovak::brakken::gui
