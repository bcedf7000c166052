#include "engine/sound/FModMusicInterface.h"

namespace Engine {

FModMusicInterface::FModMusicInterface(platform::WindowHandle window) : mWindow(window) {}

FModMusicInterface::~FModMusicInterface() = default;

} // namespace Engine
