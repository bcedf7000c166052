#pragma once
// The yardstick of a start: a bare SDL program that opens an 800 x 600 window as the game does
// (the game's hints, software renderer, streaming texture), presents one frame, says so on the
// pipe named by BRAKKEN_FIRST_FRAME_FD with its processor time, and waits to be ended.
namespace firstframe {

int RunBareWindow();

} // namespace firstframe
