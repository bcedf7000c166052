#pragma once
// Reads a PNG picture from disk into 32-bit pixels (alpha in the top byte): the window icon is
// read this way before any image loader of the engine exists.
#include "platform/FrameBuffer.h"

#include <string>

namespace platform {

// False, with an error naming the file, when it cannot be read or is not a PNG picture.
bool ReadPng(const std::string& utf8Path, FrameBuffer& out, std::string* error = nullptr);

} // namespace platform
