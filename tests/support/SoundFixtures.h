#pragma once
// Sound fixtures for the tests: tones made at build time (Ogg Vorbis, MP3) and files written here
// (WAV, AU, a ProTracker module), and a headless sound set-up on a manual clock.
#include "platform/Clock.h"

#include <cstdint>
#include <string>

namespace soundtest {

// A fixture made at build time ("tone44100.ogg", "tone22050.ogg", "tone44100.mp3").
std::string FixturePath(const std::string& name);
std::string ReadFixture(const std::string& name);

// 16-bit samples as little-endian bytes.
std::string Samples16(std::initializer_list<int16_t> samples);
// A sine tone of `frames` frames as raw PCM (16 bits; every channel the same).
std::string TonePcm(int frames, int channels, int rate);
// A PCM WAV file of these bytes.
std::string MakeWav(int channels, int rate, int bits, const std::string& data, int formatTag = 1);
// A Sun AU file: header, then `data`; the length field is `lengthField` (-1: the data's size).
std::string MakeAu(
    uint32_t encoding, uint32_t rate, uint32_t channels, const std::string& data, int64_t lengthField = -1);
// A four-channel ProTracker module of `orders` orders (one pattern each), with a looping square
// wave played on the first row of every pattern.
std::string MakeMod(int orders);

// Installs a manual clock for its life.
class ClockScope {
public:
    ClockScope() { platform::SetClock(&mClock); }
    ~ClockScope() { platform::SetClock(nullptr); }
    platform::ManualClock& Clock() { return mClock; }

private:
    platform::ManualClock mClock{1000000};
};

} // namespace soundtest
