#pragma once
// One playable copy of a loaded sound effect. Made by the sound manager; with auto release it
// deletes itself when it has finished playing.

namespace Engine {

class DSoundInstance {
public:
    virtual ~DSoundInstance() = default;

    // Stores the pan and applies it together with the sound's own base pan.
    virtual void SetPan(int pan) = 0;
    // Starts playing; false when the sound cannot play.
    virtual bool Play(bool looping, bool autoRelease) = 0;
};

} // namespace Engine
