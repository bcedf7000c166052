/*
 * Holds one shared screen size, written by set_screen_size and read by screen_size.
 */
#include "library/ui/gui/Control.h"

namespace tovak::ui {

namespace {
Size g_screen_size;
} // namespace

void set_screen_size(int width, int height) { g_screen_size = {width, height}; }
Size screen_size() { return g_screen_size; }

} // namespace tovak::ui
