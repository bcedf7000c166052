#pragma once
// Whether two presentations hold the same bits in every member: what a renderer asks of a still
// object in every frame, so it must be quicker than the comparison of every member by value.
// Equal bits draw equal pixels; the comparison by value may still call presentations equal whose
// bits differ (0 and -0).
#include "logic/Presentation.h"

namespace tovak::brakken::gui {

bool same_bits(const logic::Presentation& a, const logic::Presentation& b);

} // namespace tovak::brakken::gui
