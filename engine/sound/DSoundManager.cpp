#include "engine/sound/DSoundManager.h"

#include <algorithm>

namespace Engine {

DSoundManager::DSoundManager(platform::WindowHandle window, bool useFMod) : mWindow(window), mUseFMod(useFMod)
{
}

DSoundManager::~DSoundManager() = default;

void DSoundManager::SetVolume(double volume) { mVolume = std::clamp(volume, 0.0, 1.0); }

DSoundInstance* DSoundManager::GetSoundInstance(int) { return nullptr; }

double DSoundManager::GetMasterVolume() { return mMasterVolume; }

void DSoundManager::SetMasterVolume(double volume) { mMasterVolume = std::clamp(volume, 0.0, 1.0); }

void DSoundManager::SetCooperativeWindow(platform::WindowHandle window, bool windowed)
{
    mWindow = window;
    mWindowed = windowed;
}

void DSoundManager::StopAllSounds() {}

int DSoundManager::GetNumSounds() { return 0; }

} // namespace Engine
