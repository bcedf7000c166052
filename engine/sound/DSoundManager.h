#pragma once
// The sound-effect manager: 256 sound slots, their volume and the system's wave-output volume.
// Until sound output lands this form holds no sounds and plays nothing; the volumes are kept.

#include "platform/WindowHandle.h"

namespace Engine {

class DSoundInstance;

class DSoundManager {
public:
    static constexpr int MaxSounds = 256;

    // `window` is null when sound is switched off; `useFMod` selects the FMOD music library.
    DSoundManager(platform::WindowHandle window, bool useFMod);
    virtual ~DSoundManager();
    DSoundManager(const DSoundManager&) = delete;
    DSoundManager& operator=(const DSoundManager&) = delete;

    // Volume of all effects, 0.0 to 1.0.
    virtual void SetVolume(double volume);
    double GetVolume() const { return mVolume; }
    // A new playable instance of a loaded sound (owned by the caller unless played with auto
    // release); null for ids outside 0..255 and for slots without a sound.
    virtual DSoundInstance* GetSoundInstance(int id);
    // The system's wave-output mixer volume.
    virtual double GetMasterVolume();
    virtual void SetMasterVolume(double volume);
    // The window and mode changed after a screen-mode switch.
    virtual void SetCooperativeWindow(platform::WindowHandle window, bool windowed);
    virtual void StopAllSounds();
    virtual int GetNumSounds();

    platform::WindowHandle mWindow;
    bool mUseFMod;
    bool mWindowed = true;

private:
    double mVolume = 1.0;
    double mMasterVolume = 1.0;
};

} // namespace Engine
