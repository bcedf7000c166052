#pragma once
// Writes XRGB pictures as 8-bit RGB PNG images.
#include "platform/FrameBuffer.h"

#include <string>

namespace platform {

// The PNG file's bytes for `frame`; false (with `error`) when the frame is invalid or encoding
// fails.
bool EncodePng(const FrameView& frame, std::string& bytes, std::string* error = nullptr);
// Encodes and writes atomically to `utf8Path` (a path on disk).
bool WritePng(const FrameView& frame, const std::string& utf8Path, std::string* error = nullptr);

} // namespace platform
