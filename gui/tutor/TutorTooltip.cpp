/*
 * Builds a lesson's pop-up, sizes it around its text and button, and undoes its side effects on
 * closing. The constructor fills text, font and colour from the skin and lays out once; changing
 * the text or width lays out again. The OK button and outside callers end in the same
 * Impl::close(), which gives back the light point and the pause before telling the lesson.
 */
#include "gui/tutor/TutorTooltip.h"

#include "engine/graphics/Font.h"
#include "engine/resources/SysFont.h"
#include "gui/tutor/Tutor.h"
#include "gui/tutor/TutorHosts.h"
#include "library/Logger.h"
#include "library/ui/Skin.h"
#include "library/ui/gui/ImageTextPushButton.h"
#include "library/ui/gui/StaticText.h"

#include <exception>
#include <optional>

namespace tovak::brakken::gui {

namespace {

constexpr int kFallbackPoints = 14;

} // namespace

struct TutorTooltip::Impl {
    Impl(TutorTooltip& owner_) : owner(owner_), ok_button(owner_, "menu/tutor/tooltip/ok") { }

    void layout();
    void close();

    TutorTooltip& owner;
    boost::shared_ptr<tovak::ui::StaticText> text;
    // Owns only the fallback font and stays null when the skin supplies one. The text gets a raw
    // pointer to it, so it must not be replaced while the text still uses it.
    std::unique_ptr<Engine::Font> font;
    tovak::ui::ImageTextPushButton ok_button;
    int32_t width = 0;
    // Not owned, like the tutor below: both must still exist when the tooltip closes.
    tutor::TutorField* field = nullptr;
    std::optional<math::Point2<int>> light_point;
    bool holds_pause = false;
    tutor::Tutor* tutor = nullptr;
    boost::function<void()> on_close;
    Highlight highlight;
    bool closed = false;
};

void TutorTooltip::Impl::layout()
{
    // With paddings of 10, a 200 by 40 text and an 80 by 20 button, the frame is 220 wide and 20 +
    // 20 + 40 + 10 = 90 high. The button lands at x 70, y 60, which leaves 10 below it. The bottom
    // padding counts twice because it also separates text and button.
    const int pl = owner.padding_left(), pt = owner.padding_top(), pr = owner.padding_right(),
              pb = owner.padding_bottom();
    const int text_width = width != 0 ? width : tovak::ui::screen_size().width / 3;
    text->set_dimensions({text_width, 0});
    text->fit_to_text();
    // The text keeps its width and takes the height of its lines.
    text->set_dimensions({text_width, text->dimensions().height});
    owner.set_content(text);
    text->set_position({pl, pt});
    const tovak::ui::Size fitted = text->dimensions();
    const tovak::ui::Size button = ok_button.dimensions();
    owner.set_dimensions(
        {std::max(pl + pr + fitted.width, button.width + pr + pl), button.height + 2 * pb + fitted.height + pt});
    ok_button.set_position({(owner.dimensions().width - button.width) / 2, pt + fitted.height + pb});
}

void TutorTooltip::Impl::close()
{
    // A second close (the lesson closing what the player closed already) gives nothing back twice.
    if (closed)
        return;
    // Set before anything is called, so a close() made from within on_close returns at once.
    closed = true;
    if (field != nullptr && light_point)
        field->remove_light_point(*light_point);
    if (holds_pause && tutor != nullptr)
        tutor->resume_play();
    // Runs with light and pause already given back, but while the tooltip still sits in its
    // parent.
    if (on_close)
        on_close();
    owner.set_enabled(false);
    owner.hide();
    owner.remove_from_parent();
}

TutorTooltip::TutorTooltip(const std::string& skin_path)
    : tovak::ui::Tooltip(skin_path), m_impl(std::make_unique<Impl>(*this))
{
    m_impl->ok_button.set_callback([this] { close(); });
    m_impl->text = boost::shared_ptr<tovak::ui::StaticText>(new tovak::ui::StaticText());
    m_impl->text->set_position({padding_left(), padding_top()});
    tovak::ui::Skin& skin = *tovak::ui::skin();
    m_impl->text->set_text(skin.text(skin_path + "/text"));
    // Only the font has a fallback; an exception from the text or colour lookup leaves the
    // constructor.
    try {
        m_impl->text->set_font(skin.font(skin_path + "/font"));
    } catch (const std::exception&) {
        m_impl->font = std::make_unique<Engine::SysFont>("SansSerif", kFallbackPoints);
        m_impl->text->set_font(m_impl->font.get());
    }
    m_impl->text->set_color(skin.color(skin_path + "/text"));
    // Comes last because the measured height depends on the text and font set above.
    m_impl->layout();
}

// Defined here, where Impl is complete, as the unique_ptr in the header needs.
TutorTooltip::~TutorTooltip() = default;

void TutorTooltip::set_text(const std::wstring& text)
{
    m_impl->text->set_text(text);
    m_impl->layout();
}

const std::wstring& TutorTooltip::text() const { return m_impl->text->text(); }

void TutorTooltip::set_width(int32_t width)
{
    m_impl->width = width;
    m_impl->layout();
}

void TutorTooltip::relayout() { m_impl->layout(); }

void TutorTooltip::set_highlight(const Highlight& highlight) { m_impl->highlight = highlight; }

const TutorTooltip::Highlight& TutorTooltip::highlight() const { return m_impl->highlight; }

// One point is remembered for close() to remove, so set it once per tooltip.
void TutorTooltip::set_light_point(tutor::TutorField& field, const math::Point2<int>& point)
{
    m_impl->field = &field;
    m_impl->light_point = point;
    field.add_light_point(point);
}

// Each call pauses the tutor, but close() resumes it once, so call this at most once.
void TutorTooltip::hold_pause(tutor::Tutor& tutor)
{
    m_impl->holds_pause = true;
    m_impl->tutor = &tutor;
    tutor.pause_play();
}

void TutorTooltip::set_on_close(const boost::function<void()>& callback) { m_impl->on_close = callback; }

void TutorTooltip::close() { m_impl->close(); }

bool TutorTooltip::is_closed() const { return m_impl->closed; }

tovak::ui::Control& TutorTooltip::ok_button() const { return m_impl->ok_button; }

tovak::ui::Control& TutorTooltip::text_control() const { return *m_impl->text; }

} // namespace tovak::brakken::gui
