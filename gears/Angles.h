#pragma once
// The small angle helpers of the gears' teeth, in single precision.
namespace tovak::gears {

// 1 above 0, -1 below, 0 at 0.
float sign(float x);
// x moved into [lo, hi) by whole steps of hi - lo. Values so large that a step no longer changes
// them are reduced by division, and a value that is no number gives lo, so the wrap always ends.
float wrap(float x, float lo, float hi);
// Halves rounded away from zero.
float round_half_away(float t);

} // namespace tovak::gears
