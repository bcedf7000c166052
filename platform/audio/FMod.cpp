/*
 * Serves FMOD-style sample and module calls on the shared mixer. FSOUND_Init takes the mixer, and
 * until then loading and playing are refused. A loaded or allocated sample is played by building a
 * new voice on one of a fixed set of channels, while a module plays through a music channel of its
 * own. One process-wide state owns the samples and modules and hands out raw pointers as handles,
 * which are looked up before use. Its lock is taken before the mixer's wherever both are held, and
 * FSOUND_Close ends every handle.
 */
#include "platform/audio/FMod.h"

#include "platform/AtomicFile.h"
#include "platform/Paths.h"
#include "platform/audio/Decoder.h"
#include "platform/audio/MusicChannel.h"

#include <algorithm>
#include <array>
#include <memory>
#include <mutex>
#include <vector>

namespace platform::fmod {

// The sample block is shared with the voices built on it. FSOUND_PlaySound reads the format, mode,
// frequency and loop fields; volume, pan and priority are kept for FSOUND_Sample_GetDefaults. Loop
// points count frames, not bytes.
struct FSOUND_SAMPLE {
    audio::PcmFormat format;
    audio::SampleBlock bytes;
    unsigned mode = 0;
    int frequency = 44100;
    int volume = 255;
    int pan = 128;
    int priority = 255;
    int loopStart = 0;
    int loopLength = 0; // 0: the whole sample
};

struct FMUSIC_MODULE {
    std::shared_ptr<audio::MusicChannel> input;
    int volume = 100;
};

namespace {

// No voice means nothing was started here since the last stop. A sound that ran out keeps its
// voice until the channel is stopped or reused. The volume belongs to the channel and not to the
// sound, so it carries over to the next one.
struct Channel {
    std::shared_ptr<audio::Voice> voice;
    FSOUND_SAMPLE* sample = nullptr;
    int volume = 100;
};

// A null mixer is the mark of "not initialised". Samples and modules are held by unique_ptr so
// that the handles given to callers stay valid when the vectors grow.
struct State {
    std::recursive_mutex lock;
    std::shared_ptr<audio::Mixer> mixer;
    std::vector<std::unique_ptr<FSOUND_SAMPLE>> samples;
    std::vector<std::unique_ptr<FMUSIC_MODULE>> modules;
    std::array<Channel, kChannels> channels;
};

State& GetState()
{
    static State state;
    return state;
}

// Turns a volume into a 16.16 gain: 50 gives 32768, and anything above 100 gives the full 65536.
int32_t Gain(int volume) { return static_cast<int32_t>(65536LL * std::clamp(volume, 0, 100) / 100); }

// Compares addresses without reading through the pointer, so a handle that was already freed can
// be tested here. Callers must hold the layer's lock.
bool OwnsSample(State& state, const FSOUND_SAMPLE* sample)
{
    return sample != nullptr && std::any_of(state.samples.begin(), state.samples.end(), [sample](const auto& each) {
        return each.get() == sample;
    });
}

bool OwnsModule(State& state, const FMUSIC_MODULE* module)
{
    return module != nullptr && std::any_of(state.modules.begin(), state.modules.end(), [module](const auto& each) {
        return each.get() == module;
    });
}

// Also covers the case before FSOUND_Init or after FSOUND_Close, so callers that get a channel
// back may use the mixer without testing it.
Channel* FindChannel(State& state, int channel)
{
    if (state.mixer == nullptr || channel < 0 || channel >= kChannels)
        return nullptr;
    return &state.channels[static_cast<size_t>(channel)];
}

// Runs `body` on the channel's voice under the layer's lock and the mixer's; 0 for a channel
// that does not exist or holds no voice.
template <typename Body>
int OnVoice(int channel, Body body)
{
    State& state = GetState();
    std::lock_guard<std::recursive_mutex> hold(state.lock);
    Channel* target = FindChannel(state, channel);
    if (target == nullptr || target->voice == nullptr)
        return 0;
    // The layer's lock comes first and the mixer's second, as in the rest of this layer; taking
    // them the other way round could deadlock.
    std::lock_guard<std::recursive_mutex> mixing(state.mixer->Lock());
    return body(state, *target);
}

// The voice leaves the mixer before the channel drops it, since Remove needs the pointer. The
// channel's volume is kept on purpose for the next sound. The caller holds the layer's lock.
void StopChannel(State& state, Channel& channel)
{
    if (channel.voice != nullptr)
        state.mixer->Remove(channel.voice.get());
    channel.voice.reset();
    channel.sample = nullptr;
}

// Describes the stored samples: 8 bits are unsigned and 16 bits signed, as in WAV data. It reports
// no loop, which FSOUND_Sample_Alloc strips again to keep the caller's choice.
unsigned ModeOf(const audio::PcmFormat& format)
{
    return FSOUND_LOOP_OFF
        | (format.bitsPerSample == 8 ? FSOUND_8BITS | FSOUND_UNSIGNED : FSOUND_16BITS | FSOUND_SIGNED)
        | (format.channels == 1 ? FSOUND_MONO : FSOUND_STEREO);
}

audio::FileBytes ReadDiskFile(const char* name)
{
    if (name == nullptr)
        return nullptr;
    std::string contents;
    if (!ReadWholeFile(MapPath(name), contents))
        return nullptr;
    return std::make_shared<const std::vector<uint8_t>>(contents.begin(), contents.end());
}

} // namespace

// Only judges the argument; no buffer length is changed.
int FSOUND_SetBufferSize(int milliseconds) { return milliseconds > 0 ? 1 : 0; }
int FSOUND_SetHWND(WindowHandle) { return 1; }

// A second call without FSOUND_Close between them fails, as does any rate but 44100. maxChannels
// is only checked against the limit: all kChannels channels exist whatever number is asked for.
int FSOUND_Init(int mixRate, int maxChannels, unsigned)
{
    State& state = GetState();
    std::lock_guard<std::recursive_mutex> hold(state.lock);
    if (state.mixer != nullptr || mixRate != 44100 || maxChannels < 1 || maxChannels > kChannels)
        return 0;
    state.mixer = audio::AcquireMixer();
    return 1;
}

void FSOUND_Close()
{
    State& state = GetState();
    std::lock_guard<std::recursive_mutex> hold(state.lock);
    if (state.mixer == nullptr)
        return;
    // Voices and module inputs leave the mixer while their owners still exist. The mixer reference
    // is dropped last because StopChannel and Remove go through it.
    for (Channel& channel : state.channels)
        StopChannel(state, channel);
    for (auto& module : state.modules)
        state.mixer->Remove(module->input.get());
    state.modules.clear();
    state.samples.clear();
    state.mixer.reset();
}

// Loads from disk only, so a nonzero memLength is refused. WAV is tried first, then Ogg Vorbis,
// then MP3. The returned pointer stays owned by the state until FSOUND_Sample_Free or
// FSOUND_Close.
FSOUND_SAMPLE* FSOUND_Sample_Load(int, const char* name, unsigned, int memLength)
{
    State& state = GetState();
    std::lock_guard<std::recursive_mutex> hold(state.lock);
    if (state.mixer == nullptr || memLength != 0)
        return nullptr;
    audio::FileBytes bytes = ReadDiskFile(name);
    if (bytes == nullptr)
        return nullptr;
    auto sample = std::make_unique<FSOUND_SAMPLE>();
    audio::WavLayout layout;
    if (audio::ParseWav(bytes->data(), bytes->size(), layout)) {
        // A WAV file with a valid header but no samples is refused here and not passed on to the
        // other decoders.
        if (layout.dataBytes == 0)
            return nullptr;
        sample->format = layout.format;
        // Copies the data chunk out of the file, because the file bytes are read-only while
        // FSOUND_Sample_Lock hands out writable memory.
        sample->bytes
            = std::make_shared<std::vector<uint8_t>>(bytes->begin() + static_cast<std::ptrdiff_t>(layout.dataOffset),
                bytes->begin() + static_cast<std::ptrdiff_t>(layout.dataOffset + layout.dataBytes));
    } else {
        std::unique_ptr<audio::Decoder> decoder = audio::OpenOgg(bytes);
        if (decoder == nullptr)
            decoder = audio::OpenMp3(bytes);
        audio::DecodedSound sound;
        // Compressed sound is decoded whole at load time, so playing it later costs the same as a
        // WAV.
        if (decoder == nullptr || !audio::DecodeAll(*decoder, sound))
            return nullptr;
        sample->format = sound.format;
        sample->bytes = std::make_shared<std::vector<uint8_t>>(std::move(sound.bytes));
    }
    sample->mode = ModeOf(sample->format);
    sample->frequency = static_cast<int>(sample->format.sampleRate);
    state.samples.push_back(std::move(sample));
    return state.samples.back().get();
}

FSOUND_SAMPLE* FSOUND_Sample_Alloc(int, int length, unsigned mode, int frequency, int volume, int pan, int priority)
{
    State& state = GetState();
    std::lock_guard<std::recursive_mutex> hold(state.lock);
    if (state.mixer == nullptr || length <= 0 || frequency < 100 || frequency > 100000)
        return nullptr;
    auto sample = std::make_unique<FSOUND_SAMPLE>();
    // Without FSOUND_8BITS the sample has 16 bits, and without FSOUND_MONO it is stereo.
    const bool eight = (mode & FSOUND_8BITS) != 0;
    sample->format
        = audio::PcmFormat{(mode & FSOUND_MONO) != 0 ? 1 : 2, eight ? 8 : 16, static_cast<uint32_t>(frequency)};
    // The length counts frames, so 1000 frames of 16-bit stereo take 4000 bytes. The limit of 2^30
    // bytes equals DecodeAll's default.
    const size_t bytes = static_cast<size_t>(length) * static_cast<size_t>(sample->format.BlockAlign());
    if (bytes > (size_t{1} << 30))
        return nullptr;
    // Starts as silence: 0x80 is the midpoint of unsigned 8-bit samples, 0 that of signed 16-bit
    // ones.
    sample->bytes = std::make_shared<std::vector<uint8_t>>(bytes, eight ? 0x80 : 0);
    // The format bits are rebuilt from the format really used, and the caller's other bits are
    // kept. A mode of FSOUND_8BITS alone ends as 8 bits, unsigned, stereo and, through the next
    // step, loop off.
    sample->mode
        = (mode & ~(FSOUND_8BITS | FSOUND_16BITS | FSOUND_UNSIGNED | FSOUND_SIGNED | FSOUND_MONO | FSOUND_STEREO))
        | (ModeOf(sample->format) & ~FSOUND_LOOP_OFF);
    if ((sample->mode & (FSOUND_LOOP_OFF | FSOUND_LOOP_NORMAL)) == 0)
        sample->mode |= FSOUND_LOOP_OFF;
    sample->frequency = frequency;
    sample->volume = volume;
    sample->pan = pan;
    sample->priority = priority;
    state.samples.push_back(std::move(sample));
    return state.samples.back().get();
}

// Stops every channel that plays the sample before erasing it, since channels keep a plain pointer
// to it. One sample may be on several channels at once, so the search does not end at the first.
// An unknown handle is ignored.
void FSOUND_Sample_Free(FSOUND_SAMPLE* sample)
{
    State& state = GetState();
    std::lock_guard<std::recursive_mutex> hold(state.lock);
    if (!OwnsSample(state, sample))
        return;
    for (Channel& channel : state.channels)
        if (channel.sample == sample)
            StopChannel(state, channel);
    std::erase_if(state.samples, [sample](const auto& each) { return each.get() == sample; });
}

// Offset and length are in bytes. The range must lie inside the sample and never wraps, so the
// second part always comes back empty. The pointer leads straight into the block that playing
// voices were built on.
int FSOUND_Sample_Lock(
    FSOUND_SAMPLE* sample, int offset, int length, void** part1, void** part2, unsigned* length1, unsigned* length2)
{
    State& state = GetState();
    std::lock_guard<std::recursive_mutex> hold(state.lock);
    if (!OwnsSample(state, sample) || part1 == nullptr || length1 == nullptr || offset < 0 || length <= 0)
        return 0;
    const size_t size = sample->bytes->size();
    // Both values are known to be non-negative, so adding them as size_t avoids an int overflow.
    if (static_cast<size_t>(offset) + static_cast<size_t>(length) > size)
        return 0;
    *part1 = sample->bytes->data() + offset;
    *length1 = static_cast<unsigned>(length);
    if (part2 != nullptr)
        *part2 = nullptr;
    if (length2 != nullptr)
        *length2 = 0;
    return 1;
}

// Writes went directly into the sample, so nothing is left to store; the result only says whether
// the handle is known.
int FSOUND_Sample_Unlock(FSOUND_SAMPLE* sample, void*, void*, unsigned, unsigned)
{
    State& state = GetState();
    std::lock_guard<std::recursive_mutex> hold(state.lock);
    return OwnsSample(state, sample) ? 1 : 0;
}

// Stores a range in frames that FSOUND_PlaySound applies to the next voice it builds; sounds
// already playing keep theirs. Length 0 means the whole sample, and the start is then not used.
int FSOUND_Sample_SetLoopPoints(FSOUND_SAMPLE* sample, int loopStart, int loopLength)
{
    State& state = GetState();
    std::lock_guard<std::recursive_mutex> hold(state.lock);
    if (!OwnsSample(state, sample))
        return 0;
    const int frames = static_cast<int>(sample->bytes->size() / static_cast<size_t>(sample->format.BlockAlign()));
    // Subtracting the start from the frame count avoids the overflow that start plus length could
    // cause. With 1000 frames and start 900, the length may be at most 100.
    if (loopStart < 0 || loopLength < 0 || loopStart > frames || loopLength > frames - loopStart)
        return 0;
    sample->loopStart = loopStart;
    sample->loopLength = loopLength;
    return 1;
}

unsigned FSOUND_Sample_GetLength(FSOUND_SAMPLE* sample)
{
    State& state = GetState();
    std::lock_guard<std::recursive_mutex> hold(state.lock);
    if (!OwnsSample(state, sample))
        return 0;
    return static_cast<unsigned>(sample->bytes->size() / static_cast<size_t>(sample->format.BlockAlign()));
}

int FSOUND_Sample_GetDefaults(FSOUND_SAMPLE* sample, int* frequency, int* volume, int* pan, int* priority)
{
    State& state = GetState();
    std::lock_guard<std::recursive_mutex> hold(state.lock);
    if (!OwnsSample(state, sample))
        return 0;
    if (frequency != nullptr)
        *frequency = sample->frequency;
    if (volume != nullptr)
        *volume = sample->volume;
    if (pan != nullptr)
        *pan = sample->pan;
    if (priority != nullptr)
        *priority = sample->priority;
    return 1;
}

unsigned FSOUND_Sample_GetMode(FSOUND_SAMPLE* sample)
{
    State& state = GetState();
    std::lock_guard<std::recursive_mutex> hold(state.lock);
    return OwnsSample(state, sample) ? sample->mode : 0;
}

// Returns the channel used, or -1 if the layer is not initialised, the sample is unknown or the
// channel does not exist. A sound already on the chosen channel is cut off.
int FSOUND_PlaySound(int channel, FSOUND_SAMPLE* sample)
{
    State& state = GetState();
    std::lock_guard<std::recursive_mutex> hold(state.lock);
    if (state.mixer == nullptr || !OwnsSample(state, sample))
        return -1;
    if (channel == FSOUND_FREE) {
        for (int i = 0; i < kChannels && channel == FSOUND_FREE; ++i) {
            std::lock_guard<std::recursive_mutex> mixing(state.mixer->Lock());
            const auto& voice = state.channels[static_cast<size_t>(i)].voice;
            // The first channel without a voice, or whose voice has stopped playing, is taken. A
            // paused channel counts as busy, because FSOUND_SetPaused leaves the voice's playing
            // flag set.
            if (voice == nullptr || !voice->Playing())
                channel = i;
        }
    }
    Channel* target = FindChannel(state, channel);
    if (target == nullptr)
        return -1;
    StopChannel(state, *target);
    // Each start builds a new voice, so changes made to the previous one, such as
    // FSOUND_SetLoopMode, do not carry over.
    auto voice = std::make_shared<audio::Voice>(sample->bytes, sample->format);
    voice->SetRate(static_cast<uint32_t>(sample->frequency));
    // The range is passed as start and end: loopStart 100 with loopLength 50 becomes 100 and 150.
    if (sample->loopLength > 0)
        voice->SetLoopRange(
            static_cast<size_t>(sample->loopStart), static_cast<size_t>(sample->loopStart + sample->loopLength));
    voice->SetLoop((sample->mode & FSOUND_LOOP_NORMAL) != 0);
    // The channel's volume sets both sides equally, so a volume set before the sound started is
    // heard here.
    voice->SetGains(Gain(target->volume), Gain(target->volume));
    voice->SetPlaying(true);
    target->voice = voice;
    target->sample = sample;
    // Added last: until now the mixer did not know this voice, which is why it could be set up
    // without the mixer's lock.
    state.mixer->Add(voice);
    return channel;
}

int FSOUND_StopSound(int channel)
{
    State& state = GetState();
    std::lock_guard<std::recursive_mutex> hold(state.lock);
    Channel* target = FindChannel(state, channel);
    if (target == nullptr)
        return 0;
    StopChannel(state, *target);
    return 1;
}

// Works on a channel with no sound too: the value is stored and used by the next FSOUND_PlaySound.
// Values out of range are clamped, not refused.
int FSOUND_SetVolume(int channel, int volume)
{
    State& state = GetState();
    std::lock_guard<std::recursive_mutex> hold(state.lock);
    Channel* target = FindChannel(state, channel);
    if (target == nullptr)
        return 0;
    target->volume = std::clamp(volume, 0, 255);
    if (target->voice != nullptr) {
        std::lock_guard<std::recursive_mutex> mixing(state.mixer->Lock());
        target->voice->SetGains(Gain(target->volume), Gain(target->volume));
    }
    return 1;
}

int FSOUND_SetPaused(int channel, int paused)
{
    return OnVoice(channel, [paused](State& state, Channel& target) {
        if (paused != 0) {
            // Pausing takes the voice out of the mixer but leaves it marked as playing, so
            // FSOUND_IsPlaying still reports 1 for a paused channel.
            state.mixer->Remove(target.voice.get());
        } else if (target.voice->Playing()) {
            // Reached only while the voice is still marked as playing, so a sound that has already
            // ended is not put back.
            state.mixer->Add(target.voice);
        }
        return 1;
    });
}

// Affects the current voice only; the sample's own mode decides again at the next
// FSOUND_PlaySound.
int FSOUND_SetLoopMode(int channel, unsigned mode)
{
    return OnVoice(channel, [mode](State&, Channel& target) {
        target.voice->SetLoop((mode & FSOUND_LOOP_NORMAL) != 0);
        return 1;
    });
}

int FSOUND_IsPlaying(int channel)
{
    State& state = GetState();
    std::lock_guard<std::recursive_mutex> hold(state.lock);
    Channel* target = FindChannel(state, channel);
    if (target == nullptr || target->voice == nullptr)
        return 0;
    // Lets the mixer catch up first, so that a sound whose time has run out is not still reported
    // as playing.
    state.mixer->Pump();
    std::lock_guard<std::recursive_mutex> mixing(state.mixer->Lock());
    return target->voice->Playing() ? 1 : 0;
}

// The song is only prepared: it joins the mixer in FMUSIC_PlaySong. The state keeps ownership of
// the module behind the returned pointer.
FMUSIC_MODULE* FMUSIC_LoadSong(const char* name)
{
    State& state = GetState();
    std::lock_guard<std::recursive_mutex> hold(state.lock);
    if (state.mixer == nullptr)
        return nullptr;
    std::unique_ptr<audio::Decoder> decoder = audio::OpenModule(ReadDiskFile(name));
    if (decoder == nullptr)
        return nullptr;
    auto module = std::make_unique<FMUSIC_MODULE>();
    module->input = std::make_shared<audio::MusicChannel>(std::move(decoder));
    module->input->SetGain(Gain(module->volume));
    state.modules.push_back(std::move(module));
    return state.modules.back().get();
}

// Always starts from the first order and clears a pause, so it restarts a song that is already
// playing. The whole change is made under the mixer's lock, so no mix hears the old position with
// the new state.
int FMUSIC_PlaySong(FMUSIC_MODULE* module)
{
    State& state = GetState();
    std::lock_guard<std::recursive_mutex> hold(state.lock);
    if (!OwnsModule(state, module))
        return 0;
    std::lock_guard<std::recursive_mutex> mixing(state.mixer->Lock());
    module->input->SeekOrder(0);
    module->input->SetPaused(false);
    module->input->SetPlaying(true);
    state.mixer->Add(module->input);
    return 1;
}

// The module stays loaded and can be played again, from the beginning.
int FMUSIC_StopSong(FMUSIC_MODULE* module)
{
    State& state = GetState();
    std::lock_guard<std::recursive_mutex> hold(state.lock);
    if (!OwnsModule(state, module))
        return 0;
    std::lock_guard<std::recursive_mutex> mixing(state.mixer->Lock());
    module->input->SetPlaying(false);
    state.mixer->Remove(module->input.get());
    return 1;
}

// Only the FSOUND_LOOP_NORMAL bit counts; any mode without it turns repeating off.
int FMUSIC_SetLooping(FMUSIC_MODULE* module, int mode)
{
    State& state = GetState();
    std::lock_guard<std::recursive_mutex> hold(state.lock);
    if (!OwnsModule(state, module))
        return 0;
    std::lock_guard<std::recursive_mutex> mixing(state.mixer->Lock());
    module->input->SetLooping((static_cast<unsigned>(mode) & FSOUND_LOOP_NORMAL) != 0);
    return 1;
}

// Reports failure both for an unknown module and for an order the decoder refuses.
int FMUSIC_SetOrder(FMUSIC_MODULE* module, int order)
{
    State& state = GetState();
    std::lock_guard<std::recursive_mutex> hold(state.lock);
    if (!OwnsModule(state, module))
        return 0;
    std::lock_guard<std::recursive_mutex> mixing(state.mixer->Lock());
    return module->input->SeekOrder(order) ? 1 : 0;
}

int FMUSIC_SetPaused(FMUSIC_MODULE* module, int paused)
{
    State& state = GetState();
    std::lock_guard<std::recursive_mutex> hold(state.lock);
    if (!OwnsModule(state, module))
        return 0;
    std::lock_guard<std::recursive_mutex> mixing(state.mixer->Lock());
    // Unlike a sample channel, a paused module is not taken out of the mixer here; its input
    // carries the pause flag.
    module->input->SetPaused(paused != 0);
    return 1;
}

// Out-of-range values are refused and leave the old volume in place, where FSOUND_SetVolume would
// clamp them. The value is stored as given, and Gain limits only what is heard.
int FMUSIC_SetMasterVolume(FMUSIC_MODULE* module, int volume)
{
    State& state = GetState();
    std::lock_guard<std::recursive_mutex> hold(state.lock);
    if (!OwnsModule(state, module) || volume < 0 || volume > 256)
        return 0;
    module->volume = volume;
    std::lock_guard<std::recursive_mutex> mixing(state.mixer->Lock());
    module->input->SetGain(Gain(volume));
    return 1;
}

int FMUSIC_IsPlaying(FMUSIC_MODULE* module)
{
    State& state = GetState();
    std::lock_guard<std::recursive_mutex> hold(state.lock);
    if (!OwnsModule(state, module))
        return 0;
    state.mixer->Pump();
    std::lock_guard<std::recursive_mutex> mixing(state.mixer->Lock());
    return module->input->Playing() ? 1 : 0;
}

// Answers for calls that are not served, with the 0 that the other functions use for failure.
int FSOUND_NotAvailable() { return 0; }

bool IsInitialised()
{
    State& state = GetState();
    std::lock_guard<std::recursive_mutex> hold(state.lock);
    return state.mixer != nullptr;
}

// Gives -1 when no voice is held, even though the channel remembers a volume. A sound that ran out
// still has its voice, so its channel still reports one.
int ChannelVolume(int channel)
{
    State& state = GetState();
    std::lock_guard<std::recursive_mutex> hold(state.lock);
    Channel* target = FindChannel(state, channel);
    return target == nullptr || target->voice == nullptr ? -1 : target->volume;
}

int ModuleVolume(FMUSIC_MODULE* module)
{
    State& state = GetState();
    std::lock_guard<std::recursive_mutex> hold(state.lock);
    return OwnsModule(state, module) ? module->volume : -1;
}

// Leaves both outputs untouched for an unknown sample. A length of 0 stands for the whole sample.
bool SampleLoopRange(FSOUND_SAMPLE* sample, int& start, int& length)
{
    State& state = GetState();
    std::lock_guard<std::recursive_mutex> hold(state.lock);
    if (!OwnsSample(state, sample))
        return false;
    start = sample->loopStart;
    length = sample->loopLength;
    return true;
}

int SampleCount()
{
    State& state = GetState();
    std::lock_guard<std::recursive_mutex> hold(state.lock);
    return static_cast<int>(state.samples.size());
}

} // namespace platform::fmod
