/*
 * Walks from a control's widget up through its parents, asking an installed test about each
 * control; the first non-negative answer decides, and no test or no decision gives false.
 */
#include "library/ui/gui/Control.h"
#include "library/ui/gui/ControlImpl.h"

namespace tovak::ui {

namespace {
ScreenRootTest g_screen_root_test = nullptr;
} // namespace

void set_screen_root_test(ScreenRootTest test) { g_screen_root_test = test; }

bool is_on_top_screen(const Control& control)
{
    if (g_screen_root_test == nullptr)
        return false;
    for (const Engine::WidgetContainer* node = &control.widget(); node != nullptr; node = node->mParent) {
        const Control* owner = control_of(node);
        if (owner == nullptr)
            continue;
        const int answer = g_screen_root_test(*owner);
        // A negative answer passes the question on to the parent.
        if (answer >= 0)
            return answer != 0;
    }
    return false;
}

} // namespace tovak::ui
