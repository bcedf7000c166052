#include "engine/sound/MusicInterface.h"

namespace Engine {

MusicInterface::MusicInterface() = default;
MusicInterface::~MusicInterface() = default;

void MusicInterface::SetVolume(double volume) { mVolume = volume; }
void MusicInterface::Update() {}
void MusicInterface::StopAllMusic() {}
bool MusicInterface::LoadMusic(int, const std::string&) { return false; }
bool MusicInterface::PlayMusic(int, int, bool) { return false; }
bool MusicInterface::StopMusic(int) { return false; }
bool MusicInterface::IsPlaying(int) { return false; }

} // namespace Engine
