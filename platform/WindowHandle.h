#pragma once
// The window a display or a sound device is bound to: an opaque value that the layer only stores
// and compares, so that sound needs no display header.

namespace platform {

using WindowHandle = const void*;

} // namespace platform
