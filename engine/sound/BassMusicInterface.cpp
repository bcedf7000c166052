#include "engine/sound/BassMusicInterface.h"

namespace Engine {

BassMusicInterface::BassMusicInterface(platform::dd::WindowHandle window) : mWindow(window) {}

BassMusicInterface::~BassMusicInterface() = default;

} // namespace Engine
