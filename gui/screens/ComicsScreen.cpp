/*
 * Plays a picture story as a small state machine: the constructor loads the fragments, the timer
 * tick and the next button move the stage from showing to gliding and on to the next fragment, and
 * the stage ends at finished. Drawing changes none of this state; it reads the stage, the current
 * index, the alpha and the progress. Both the button and an empty or skipped story leave through
 * finish(), which pops the screen before it runs the callback.
 */
#include "gui/screens/ComicsScreen.h"

#include "engine/graphics/Graphics.h"
#include "engine/graphics/Image.h"
#include "gui/screens/GameSettings.h"
#include "gui/screens/ScreenSystem.h"
#include "library/ProfileTimeMeasure.h"
#include "library/Profiler.h"
#include "library/ui/Skin.h"
#include "library/ui/gui/ScreenControl.h"
#include "library/ui/gui/TextSpot.h"

#include <algorithm>

namespace tovak::brakken::gui {

namespace {

const std::string kComicsRoot = "menu/comics";

} // namespace

ComicsScreen::ComicsScreen(ScreenSystem& system, const std::string& images_folder, const std::string& fragments_path,
    boost::function<void()> done)
    : BasicScreen(system, kComicsRoot), m_next(control(), kComicsRoot + "/next"),
      m_text(control(), kComicsRoot + "/text"), m_done(std::move(done))
{
    ProfileTimeMeasure scope("ComicsScreen::ComicsScreen()");
    m_next.set_callback([this] { on_next(); });
    ui::Skin* common = ui::common_skin();
    const float step
        = common != nullptr ? common->value<float>(kComicsRoot + "/text", "char_appear_speed", true, 0.0f) : 0.0f;
    m_text.set_typing(1, step);
    m_text.spot().set_line_centering(true);
    ui::Skin& skin = *ui::skin();
    // Numbering must run on from 0 without a gap: with image0, image1 and image3 present, the
    // story has two fragments.
    for (int i = 0;; ++i) {
        const std::string number = std::to_string(i);
        const ui::Skin::ImagePtr picture = skin.load_image_file(images_folder + "/image" + number, true);
        if (!picture)
            break;
        const std::string path = fragments_path + "/fragment" + number;
        // Without a common skin the place is an empty box at the origin, so the picture shrinks to
        // nothing as it glides.
        const math::Point2<int> place = common != nullptr ? common->position(path) : math::Point2<int>();
        const math::Dimensions2<int> size = common != nullptr ? common->dimensions(path) : math::Dimensions2<int>();
        m_fragments.push_back({picture, {place.x, place.y, place.x + size.width, place.y + size.height},
            skin.text(fragments_path + "/@text" + number)});
    }
    if (!m_fragments.empty())
        show_fragment(0);
}

ComicsScreen::~ComicsScreen() { ProfileTimeMeasure scope("~ComicsScreen()"); }

void ComicsScreen::show_fragment(size_t index)
{
    if (index >= m_fragments.size())
        return;
    m_current = index;
    m_stage = showing;
    m_alpha = 0;
    m_text.set_dimensions(ui::skin()->dimensions(kComicsRoot + "/text"));
    m_text.set_text(m_fragments[index].text);
}

// Ending pops a screen, so a story with no fragments, or one the settings skip, is ended here and
// not in the constructor, when this screen is not yet on the stack.
void ComicsScreen::start_push_effect()
{
    BasicScreen::start_push_effect();
    if (m_fragments.empty() || settings::skip_comics.value())
        finish();
}

void ComicsScreen::on_calculate()
{
    ProfileTimeMeasure scope("ComicsScreen::on_calculate()");
    BasicScreen::on_calculate();
    // The interval is in milliseconds and dt in seconds, so 10 gives 0.01.
    const float dt = static_cast<float>(screen_system().update_interval()) * 0.001f;
    switch (m_stage) {
    case showing:
        m_text.set_visible(true);
        m_text.advance_typing(dt);
        // The fade counts ticks, not time: at 2 a tick it takes 128 ticks to reach 255.
        m_alpha = std::min(m_alpha + 2, 255);
        break;
    case gliding:
        m_text.hide();
        // The glide speeds up as it goes, since each tick adds 7.5% of the way already covered;
        // the dt term gets it moving from 0. With dt at 0.01 it passes 1 on the 38th tick.
        m_progress = m_progress * 1.075f + dt * 0.5375f;
        if (m_progress >= 1.0f)
            end_glide();
        break;
    default:
        m_text.hide();
        break;
    }
}

void ComicsScreen::end_glide()
{
    if (m_current + 1 < m_fragments.size())
        show_fragment(m_current + 1);
    else
        m_stage = finished;
}

// A click while a fragment shows starts its glide without waiting for the fade or the typing, and
// a click during the glide jumps to its end.
void ComicsScreen::on_next()
{
    switch (m_stage) {
    case showing:
        m_stage = gliding;
        m_progress = 0.0f;
        break;
    case gliding:
        end_glide();
        break;
    default:
        finish();
        break;
    }
}

void ComicsScreen::finish()
{
    // A second click before the pop has run ends nothing twice.
    if (m_ended)
        return;
    // Set before the pop and the callback, so that a call coming back in from either returns at
    // the check above.
    m_ended = true;
    Profiler::reset();
    m_stage = finished;
    screen_system().pop_screen();
    if (m_done)
        m_done();
}

void ComicsScreen::on_screen_control_draw(Engine::Graphics& g)
{
    ProfileTimeMeasure scope("ComicsScreen::on_screen_control_draw");
    const tovak::ui::Size size = control().dimensions();
    const int w = size.width;
    const int h = size.height;
    g.SetColor(Engine::Color(0, 0, 0));
    g.FillRect(0, 0, w, h);
    // Fragments before the current one already stand on the page: with the third of five current,
    // the first two are drawn here. Once finished, the last one joins them.
    const size_t shown = m_stage == finished ? m_fragments.size() : std::min(m_current, m_fragments.size());
    for (size_t i = 0; i < shown; ++i) {
        Engine::Image* picture = m_fragments[i].picture.get();
        const math::Box2& page = m_fragments[i].page;
        g.DrawImage(picture, Engine::Rect(page.left, page.top, page.right - page.left, page.bottom - page.top),
            Engine::Rect(0, 0, picture->GetCelWidth(), picture->GetCelHeight()));
    }
    if (m_stage == finished || m_current >= m_fragments.size())
        return;
    // Half-transparent black dims the page, and the current picture is drawn after it to stay
    // bright.
    g.SetColor(Engine::Color(0, 0, 0, 128));
    g.FillRect(0, 0, w, h);
    const Fragment& fragment = m_fragments[m_current];
    Engine::Image* picture = fragment.picture.get();
    const int cell_w = picture->GetCelWidth();
    const int cell_h = picture->GetCelHeight();
    ui::Skin* common = ui::common_skin();
    const int y0 = common != nullptr ? common->int_value(kComicsRoot, "position_y") : 0;
    const int x0 = (w - cell_w) / 2;
    const Engine::Rect whole(0, 0, cell_w, cell_h);
    if (m_stage == showing) {
        // The graphics object is shared with other drawing, so its colorize flag is put back after
        // the faded picture.
        const bool colorize = g.GetColorizeImages();
        g.SetColorizeImages(true);
        g.SetColor(Engine::Color(255, 255, 255, m_alpha));
        g.DrawImage(picture, x0, y0, whole);
        g.SetColorizeImages(colorize);
        return;
    }
    const math::Box2& page = fragment.page;
    const float t = m_progress;
    // Linear blend from the large centred picture to its page box: from 200 to 40 at a progress of
    // 0.25 gives 160. Width and height are blended as sizes, not as right and bottom edges.
    auto between = [t](int a, int b) { return static_cast<float>(a) + static_cast<float>(b - a) * t; };
    g.DrawImage(picture,
        Engine::Rect(static_cast<int>(between(x0, page.left)), static_cast<int>(between(y0, page.top)),
            static_cast<int>(between(cell_w, page.right - page.left)),
            static_cast<int>(between(cell_h, page.bottom - page.top))),
        whole);
}

} // namespace tovak::brakken::gui
