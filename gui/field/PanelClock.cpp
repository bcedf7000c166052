/*
 * Turns play time into clock text and moves the shown time towards its target.
 */
#include "gui/field/PanelClock.h"

#include <cstdint>
#include <cstdio>

namespace tovak::brakken::gui {

int64_t clock_seconds(float seconds) { return static_cast<int64_t>(seconds < 0.0f ? 0.0f : seconds); }

std::wstring clock_text(float seconds)
{
    const int64_t n = clock_seconds(seconds);
    wchar_t text[64];
    std::swprintf(text, sizeof(text) / sizeof(text[0]), L"%02lld:%02lld:%02lld", static_cast<long long>(n / 3600),
        static_cast<long long>((n / 60) % 60), static_cast<long long>(n % 60));
    return text;
}

float clock_step(float shown, float target, float speed_max, float step)
{
    // From 10 towards 100 at speed 60, a step of 0.5 gives 40; a target of 5 is below that and is
    // taken at once.
    if (shown < 0.0f || shown + speed_max * step >= target)
        return target;
    return shown + speed_max * step;
}

} // namespace tovak::brakken::gui
