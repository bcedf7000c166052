#pragma once
// Music through the Bass-shaped music library, given the application's invisible window.
// Until the music libraries land it plays nothing, as the silent base does.

#include "engine/sound/MusicInterface.h"
#include "platform/WindowHandle.h"

namespace Engine {

class BassMusicInterface : public MusicInterface {
public:
    explicit BassMusicInterface(platform::WindowHandle window);
    ~BassMusicInterface() override;

    platform::WindowHandle mWindow;
};

} // namespace Engine
