// Mixing 32 effect voices into one 44100 Hz stereo block: our mixer with every voice resampled
// (from 22050 Hz, pitched) and panned, beside SDL2's SDL_MixAudioFormat adding 32 voices of the
// same block length (no resampling, no pan) as the yardstick.

#include "RunWithRatios.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/Voice.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr int kVoices = 32;
constexpr size_t kFrames = 1024;

platform::audio::SampleBlock Tone(int frames, int channels)
{
    auto block = std::make_shared<std::vector<uint8_t>>();
    for (int i = 0; i < frames; ++i) {
        const auto sample = static_cast<int16_t>(8000 * std::sin(i * 0.05));
        for (int c = 0; c < channels; ++c) {
            block->push_back(static_cast<uint8_t>(static_cast<uint16_t>(sample) & 0xFF));
            block->push_back(static_cast<uint8_t>(static_cast<uint16_t>(sample) >> 8));
        }
    }
    return block;
}

// Our mixer rendering one block of 32 voices of `channels` channels beside SDL adding 32 voices
// into one block, in turns within each repetition.
void BM_Mix(benchmark::State& state)
{
    const int channels = static_cast<int>(state.range(0));
    platform::audio::Mixer mixer(nullptr);
    std::vector<std::shared_ptr<platform::audio::Voice>> voices;
    for (int v = 0; v < kVoices; ++v) {
        auto voice = std::make_shared<platform::audio::Voice>(
            Tone(22050, channels), platform::audio::PcmFormat{channels, 16, 22050});
        voice->SetRate(22050 + 37 * static_cast<uint32_t>(v)); // every voice pitched a little
        voice->SetGains(40000 - 500 * v, 20000 + 500 * v);
        voice->SetLoop(true);
        voice->SetPlaying(true);
        mixer.Add(voice);
        voices.push_back(voice);
    }
    std::vector<int16_t> out(kFrames * 2);

    SDL_Init(0);
    std::vector<std::vector<int16_t>> sources(kVoices, std::vector<int16_t>(kFrames * 2));
    for (int v = 0; v < kVoices; ++v)
        for (size_t i = 0; i < kFrames * 2; ++i)
            sources[static_cast<size_t>(v)][i] = static_cast<int16_t>(8000 * std::sin((i + v) * 0.05));
    std::vector<int16_t> sdlOut(kFrames * 2);

    Bench::Contest(state,
        {{"ours",
             [&] {
                 mixer.Render(out.data(), kFrames);
                 benchmark::DoNotOptimize(out.data());
             }},
            {"sdl", [&] {
                 std::fill(sdlOut.begin(), sdlOut.end(), 0);
                 for (int v = 0; v < kVoices; ++v)
                     SDL_MixAudioFormat(reinterpret_cast<Uint8*>(sdlOut.data()),
                         reinterpret_cast<const Uint8*>(sources[static_cast<size_t>(v)].data()), AUDIO_S16SYS,
                         static_cast<Uint32>(kFrames * 4), 96);
                 benchmark::DoNotOptimize(sdlOut.data());
             }}});
}

} // namespace

BENCHMARK(BM_Mix)->ArgName("channels")->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) { return Bench::RunWithRatios(argc, argv); }
