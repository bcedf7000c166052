/*
 * Fills the whole window with see-through black, then puts the old colour back.
 */
#include "gui/screens/PushBackdrop.h"

#include "engine/graphics/Graphics.h"
#include "engine/types/Color.h"
#include "library/ui/gui/App.h"

namespace tovak::brakken::gui {

void draw_push_backdrop(Engine::Graphics& g, const tovak::ui::App& app, float shade, float progress)
{
    const Engine::Color kept = g.GetColor();
    // Adding 0.5 rounds: shade 0.5 at progress 0.5 gives alpha 64.
    g.SetColor(Engine::Color(0, 0, 0, static_cast<int>(shade * progress * 255.0f + 0.5f)));
    g.FillRect(0, 0, app.mWidth, app.mHeight);
    g.SetColor(kept);
}

} // namespace tovak::brakken::gui
