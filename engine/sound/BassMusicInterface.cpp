#include "engine/sound/BassMusicInterface.h"

namespace Engine {

BassMusicInterface::BassMusicInterface(platform::WindowHandle window) : mWindow(window) {}

BassMusicInterface::~BassMusicInterface() = default;

} // namespace Engine
