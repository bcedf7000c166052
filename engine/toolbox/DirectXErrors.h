#pragma once
// Symbolic names of DirectDraw, Direct3D and DirectSound result codes, for failure messages.
#include <cstdint>
#include <string>

namespace Engine {

// The code's name ("DDERR_SURFACELOST"); a code without a name gives its lower-case hexadecimal
// digits ("80004003").
std::string GetDirectXErrorText(uint32_t code);

} // namespace Engine
