/*
 * Waits for the fairy to be wholly on the screen, then points at her once. The event listener
 * stores her as a weak pointer, and each poll checks her current position, so a fairy that is gone
 * or partly outside leaves the lesson waiting and untaught.
 */
#include "gui/tutor/TutorLesson_Fairy.h"

#include "engine/graphics/Image.h"
#include "gui/render/FairyAppearance.h"
#include "gui/render/FairyRenderer.h"
#include "gui/tutor/TooltipMakers.h"
#include "library/ui/Skin.h"
#include "logic/GameAction.h"
#include "logic/GameSettings.h"

namespace tovak::brakken::tutor {

bool fairy_on_screen(float x, float y, int width, int height, int screen_width, int screen_height)
{
    // Truncation comes before halving: with a width of 100, x at 50.9 gives a left edge of 0 and
    // passes, while 49.9 gives -1 and fails.
    const int left = static_cast<int>(x) - width / 2;
    const int top = static_cast<int>(y) - height / 2;
    return left >= 0 && left + width < screen_width && top >= 0 && top + height < screen_height;
}

void TutorLesson_Fairy::start()
{
    listen(logic::action_fairy, [this](const logic::GameAction& action) {
        if (auto* data = dynamic_cast<const gui::GameActionData_Fairy*>(action.payload.get()))
            m_fairy = data->m_fairy;
    });
}

TutorLesson::Tooltips TutorLesson_Fairy::tooltips_now()
{
    const boost::shared_ptr<gui::FairyRenderer> fairy = m_fairy.lock();
    if (!fairy)
        return {};
    const math::Dimensions2<int> size = fairy->image_size();
    const math::Point2<float> at = fairy->position();
    const logic::GameSettings& screen = logic::game_settings();
    if (!fairy_on_screen(at.x, at.y, size.width, size.height, screen.screen_width, screen.screen_height))
        return {};
    mark_taught();
    const math::Point2<int> target{static_cast<int>(at.x), static_cast<int>(at.y)};
    gui::TutorTooltip::Highlight highlight;
    // Without a light picture the highlight stays empty and the tooltip still points at her.
    if (const auto& light = fairy->light_image()) {
        highlight.image = light;
        // Shifts from centre to corner: a target at 300 and a cel 64 wide give 268.
        highlight.x = target.x - light->GetCelWidth() / 2;
        highlight.y = target.y - light->GetCelHeight() / 2;
    }
    return {gui::make_pointer_tooltip(tovak::ui::skin()->text("menu/tutor/fairy"), target, highlight)};
}

} // namespace tovak::brakken::tutor
