#pragma once
// Placement parameters made to match a presentation's picture.
#include <string>

namespace tovak::brakken::logic {
class ObjDrawingParams;
}

namespace tovak::brakken::gui {

class FieldServices;

// The parameters refitted to the picture of the presentation: its size, anchored at its junction
// point. Unchanged when the picture does not load or the catalogue lacks the presentation.
void fit_to_picture(FieldServices& desktop, const std::string& presentation, logic::ObjDrawingParams& params);

} // namespace tovak::brakken::gui
