#pragma once
// Music through the FMod-shaped music library, given the application's invisible window.
// Until the music libraries land it plays nothing, as the silent base does.

#include "engine/sound/MusicInterface.h"
#include "platform/DirectDrawTypes.h"

namespace Engine {

class FModMusicInterface : public MusicInterface {
public:
    explicit FModMusicInterface(platform::dd::WindowHandle window);
    ~FModMusicInterface() override;

    platform::dd::WindowHandle mWindow;
};

} // namespace Engine
