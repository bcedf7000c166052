#pragma once
// Music through the FMod-shaped music library, given the application's invisible window.
// Until the music libraries land it plays nothing, as the silent base does.

#include "engine/sound/MusicInterface.h"
#include "platform/WindowHandle.h"

namespace Engine {

class FModMusicInterface : public MusicInterface {
public:
    explicit FModMusicInterface(platform::WindowHandle window);
    ~FModMusicInterface() override;

    platform::WindowHandle mWindow;
};

} // namespace Engine
