/*
 * Provides BASS-style sound calls on top of the program's own mixer and decoders. One process-wide
 * state maps numeric handles to channels, and a load call reads the bytes, picks a decoder and
 * stores the channel, which reaches the mixer once it is played. BASS_Init must come first:
 * channels exist only while the state has a mixer, and BASS_Free drops both together. Locks are
 * taken in one order, the state's and then the mixer's. Failures leave a code in the state for
 * BASS_ErrorGetCode.
 */
#include "platform/audio/Bass.h"

#include "platform/AtomicFile.h"
#include "platform/Paths.h"
#include "platform/audio/MusicChannel.h"

#include <map>
#include <memory>
#include <mutex>

namespace platform::bass {
namespace {

// What a handle stands for. The settings are kept here as the caller gave them, so they can be
// reported back exactly; the gain is derived from them. `input` is shared because the mixer is
// handed it too. `module` separates handles of BASS_MusicLoad from those of BASS_StreamCreateFile.
struct Channel {
    std::shared_ptr<audio::MusicChannel> input;
    bool module = false;
    int volume = 100;
    int amplify = 50;
    int pan = 0;
};

// A null `mixer` means not initialised. The volumes and `nextHandle` survive BASS_Free, so levels
// carry over to the next BASS_Init and old handles are not given out again at once.
struct State {
    std::recursive_mutex lock;
    std::shared_ptr<audio::Mixer> mixer;
    std::map<DWORD, Channel> channels;
    DWORD nextHandle = 0x10000;
    int error = BASS_OK;
    int streamVolume = 100;
    int musicVolume = 100;
    int masterVolume = 100;
    bool started = true;
};

// Built on first use, which the language makes thread-safe.
State& GetState()
{
    static State state;
    return state;
}

// Returns 0 so that callers can record the code and leave in one statement; the same 0 serves as
// the "no handle" result of the load calls.
BOOL Fail(State& state, int code)
{
    state.error = code;
    return 0;
}

BOOL Ok(State& state)
{
    state.error = BASS_OK;
    return 1;
}

// The caller must hold the state lock. The pointer stays good while other channels come and go,
// since map nodes do not move, but ends with the erasure of its own channel.
Channel* Find(State& state, DWORD handle)
{
    auto found = state.channels.find(handle);
    return found == state.channels.end() ? nullptr : &found->second;
}

// Needs a mixer. Three percentages multiply into a 16.16 gain, where 65536 is full level: channel
// 50, global 80 and master 100 give 65536 * 400000 / 1000000 = 26214. The product can reach
// 65536000000, hence the 64-bit arithmetic.
void ApplyGain(State& state, Channel& channel)
{
    const int global = channel.module ? state.musicVolume : state.streamVolume;
    const int64_t gain = int64_t{65536} * channel.volume * global * state.masterVolume / 1000000;
    std::lock_guard<std::recursive_mutex> hold(state.mixer->Lock());
    channel.input->SetGain(static_cast<int32_t>(gain));
}

// With `mem` set, `file` is the address of the data and `length` must be its true size; otherwise
// it is a path and a length of 0 means the rest of the file. Either way the bytes are copied, so
// the caller's buffer is not needed afterwards. Null means nothing could be read.
audio::FileBytes ReadSource(BOOL mem, const void* file, QWORD offset, QWORD length)
{
    if (file == nullptr)
        return nullptr;
    if (mem) {
        const auto* bytes = static_cast<const uint8_t*>(file) + offset;
        return std::make_shared<const std::vector<uint8_t>>(bytes, bytes + length);
    }
    std::string contents;
    if (!ReadWholeFile(MapPath(static_cast<const char*>(file)), contents))
        return nullptr;
    // Must precede the subtraction below, which is unsigned and would wrap. An offset exactly at
    // the end passes and gives an empty buffer, not null.
    if (offset > contents.size())
        return nullptr;
    // For a 1000-byte file and offset 200, a length of 0 gives 800 bytes, and so does a length of
    // 900, cut to what is there.
    const size_t count = length == 0 ? contents.size() - offset : std::min<size_t>(length, contents.size() - offset);
    return std::make_shared<const std::vector<uint8_t>>(contents.begin() + static_cast<std::ptrdiff_t>(offset),
        contents.begin() + static_cast<std::ptrdiff_t>(offset + count));
}

// The caller holds the state lock and has checked that there is a mixer. The channel is not handed
// to the mixer here; BASS_ChannelPlay does that.
DWORD AddChannel(State& state, std::unique_ptr<audio::Decoder> decoder, bool module, DWORD flags)
{
    Channel channel;
    channel.input = std::make_shared<audio::MusicChannel>(std::move(decoder));
    channel.module = module;
    channel.input->SetLooping((flags & BASS_SAMPLE_LOOP) != 0);
    const DWORD handle = state.nextHandle++;
    // Handle 0 means failure to callers, so a counter that wraps skips it and starts over.
    if (state.nextHandle == 0)
        state.nextHandle = 0x10000;
    auto& stored = state.channels[handle] = channel;
    ApplyGain(state, stored);
    state.error = BASS_OK;
    return handle;
}

// `body(state, channel)` with the state held, for the channel of `handle`; the handle error when
// there is none.
template <typename Body>
BOOL OnChannel(DWORD handle, Body body)
{
    State& state = GetState();
    std::lock_guard<std::recursive_mutex> hold(state.lock);
    Channel* channel = Find(state, handle);
    if (channel == nullptr)
        return Fail(state, BASS_ERROR_HANDLE);
    // The body runs under the state lock, and a channel that was found implies a mixer, so bodies
    // use `state.mixer` without a check.
    return body(state, *channel);
}

// What this back end cannot tell: the "not available" error and a length or position of -1.
QWORD NotAvailableQuantity()
{
    State& state = GetState();
    std::lock_guard<std::recursive_mutex> hold(state.lock);
    Fail(state, BASS_ERROR_NOTAVAIL);
    return static_cast<QWORD>(-1);
}

// The kind must match as well: a stream's handle given to BASS_MusicFree is a handle error and the
// stream stays.
BOOL FreeChannel(State& state, DWORD handle, bool module)
{
    Channel* channel = Find(state, handle);
    if (channel == nullptr || channel->module != module)
        return Fail(state, BASS_ERROR_HANDLE);
    // Removal from the mixer comes first, because the erase destroys the entry that `channel`
    // points to.
    state.mixer->Remove(channel->input.get());
    state.channels.erase(handle);
    return Ok(state);
}

} // namespace

DWORD BASS_GetVersion() { return BASS_VERSION; }

// Flags, window and the last pointer are ignored. Devices -1, 0 and 1 are accepted and all lead to
// the same mixer; the rate must be 44100. A second call without BASS_Free in between fails.
BOOL BASS_Init(int device, DWORD freq, DWORD, WindowHandle, const void*)
{
    State& state = GetState();
    std::lock_guard<std::recursive_mutex> hold(state.lock);
    if (state.mixer != nullptr)
        return Fail(state, BASS_ERROR_ALREADY);
    if (device < -1 || device > 1)
        return Fail(state, BASS_ERROR_DEVICE);
    if (freq != 44100)
        return Fail(state, BASS_ERROR_ILLPARAM);
    state.mixer = audio::AcquireMixer();
    state.started = true;
    return Ok(state);
}

BOOL BASS_Free()
{
    State& state = GetState();
    std::lock_guard<std::recursive_mutex> hold(state.lock);
    if (state.mixer == nullptr)
        return Fail(state, BASS_ERROR_INIT);
    // Inputs are taken out of the mixer while the map still knows them. After this every handle
    // given out so far is invalid.
    for (auto& [handle, channel] : state.channels)
        state.mixer->Remove(channel.input.get());
    state.channels.clear();
    state.mixer.reset();
    return Ok(state);
}

BOOL BASS_Start()
{
    State& state = GetState();
    std::lock_guard<std::recursive_mutex> hold(state.lock);
    if (state.mixer == nullptr)
        return Fail(state, BASS_ERROR_INIT);
    state.started = true;
    // Brings back what BASS_Stop took out, along with channels whose play call came during the
    // stop. A paused channel still counts as playing, so it returns too, still paused.
    for (auto& [handle, channel] : state.channels)
        if (channel.input->Playing())
            state.mixer->Add(channel.input);
    return Ok(state);
}

// Only the mixer loses the inputs. Their playing flags stay set, and BASS_Start relies on them to
// know what to resume.
BOOL BASS_Stop()
{
    State& state = GetState();
    std::lock_guard<std::recursive_mutex> hold(state.lock);
    if (state.mixer == nullptr)
        return Fail(state, BASS_ERROR_INIT);
    state.started = false;
    for (auto& [handle, channel] : state.channels)
        state.mixer->Remove(channel.input.get());
    return Ok(state);
}

BOOL BASS_SetConfig(DWORD option, DWORD value)
{
    State& state = GetState();
    std::lock_guard<std::recursive_mutex> hold(state.lock);
    // Accepted without effect.
    if (option == BASS_CONFIG_BUFFER)
        return Ok(state);
    if (option != BASS_CONFIG_GVOL_STREAM && option != BASS_CONFIG_GVOL_MUSIC)
        return Fail(state, BASS_ERROR_ILLPARAM);
    // The value is unsigned, so a negative int passed by a caller arrives as a huge number and is
    // refused here too.
    if (value > 100)
        return Fail(state, BASS_ERROR_ILLPARAM);
    (option == BASS_CONFIG_GVOL_STREAM ? state.streamVolume : state.musicVolume) = static_cast<int>(value);
    // Without a mixer there are no channels to update; the stored value is applied when one is
    // added.
    if (state.mixer != nullptr)
        for (auto& [handle, channel] : state.channels)
            ApplyGain(state, channel);
    return Ok(state);
}

// Success leaves the last error code alone; -1 marks failure because 0 is a valid volume.
DWORD BASS_GetConfig(DWORD option)
{
    State& state = GetState();
    std::lock_guard<std::recursive_mutex> hold(state.lock);
    if (option == BASS_CONFIG_GVOL_STREAM)
        return static_cast<DWORD>(state.streamVolume);
    if (option == BASS_CONFIG_GVOL_MUSIC)
        return static_cast<DWORD>(state.musicVolume);
    Fail(state, BASS_ERROR_ILLPARAM);
    return static_cast<DWORD>(-1);
}

// The middle value is ignored. Music is set first: if it is refused the stream volume is not
// touched, and if the stream value is refused the music volume stays changed.
BOOL BASS_SetGlobalVolumes(int music, int, int stream)
{
    return BASS_SetConfig(BASS_CONFIG_GVOL_MUSIC, static_cast<DWORD>(music))
        && BASS_SetConfig(BASS_CONFIG_GVOL_STREAM, static_cast<DWORD>(stream));
}

BOOL BASS_SetVolume(DWORD volume)
{
    State& state = GetState();
    std::lock_guard<std::recursive_mutex> hold(state.lock);
    if (volume > 100)
        return Fail(state, BASS_ERROR_ILLPARAM);
    state.masterVolume = static_cast<int>(volume);
    if (state.mixer != nullptr)
        for (auto& [handle, channel] : state.channels)
            ApplyGain(state, channel);
    return Ok(state);
}

int BASS_GetVolume()
{
    State& state = GetState();
    std::lock_guard<std::recursive_mutex> hold(state.lock);
    return state.masterVolume;
}

// The position is kept, so a later play without `restart` goes on from there unless the channel
// had ended.
BOOL BASS_ChannelStop(DWORD handle)
{
    return OnChannel(handle, [&](State& state, Channel& channel) -> BOOL {
        // Held across all three changes, so that another holder of the mixer lock sees none of
        // them half done.
        std::lock_guard<std::recursive_mutex> mixing(state.mixer->Lock());
        channel.input->SetPlaying(false);
        channel.input->SetPaused(false);
        state.mixer->Remove(channel.input.get());
        return Ok(state);
    });
}

BOOL BASS_ChannelPlay(DWORD handle, BOOL restart)
{
    return OnChannel(handle, [&](State& state, Channel& channel) -> BOOL {
        std::lock_guard<std::recursive_mutex> mixing(state.mixer->Lock());
        audio::MusicChannel& input = *channel.input;
        // A channel that has run to its end is rewound even without `restart`, since it would have
        // nothing left to play.
        if (restart || input.Ended())
            input.Seek(0);
        input.SetPaused(false);
        input.SetPlaying(true);
        // During BASS_Stop the channel is only marked as playing; BASS_Start adds it to the mixer.
        if (state.started)
            state.mixer->Add(channel.input);
        return Ok(state);
    });
}

// The input stays in the mixer with its pause flag set, and BASS_ChannelPlay without `restart`
// resumes it. Pausing a channel that is not playing fails; pausing twice does not.
BOOL BASS_ChannelPause(DWORD handle)
{
    return OnChannel(handle, [&](State& state, Channel& channel) -> BOOL {
        std::lock_guard<std::recursive_mutex> mixing(state.mixer->Lock());
        if (!channel.input->Playing())
            return Fail(state, BASS_ERROR_NOTAVAIL);
        channel.input->SetPaused(true);
        return Ok(state);
    });
}

// A volume of -1 or a pan of -101 means "leave as it is"; both lie just outside the valid ranges.
// The first int is ignored.
BOOL BASS_ChannelSetAttributes(DWORD handle, int, int volume, int pan)
{
    return OnChannel(handle, [&](State& state, Channel& channel) -> BOOL {
        if (volume != -1) {
            if (volume < 0 || volume > 100)
                return Fail(state, BASS_ERROR_ILLPARAM);
            channel.volume = volume;
        }
        if (pan != -101) {
            if (pan < -100 || pan > 100)
                return Fail(state, BASS_ERROR_ILLPARAM);
            channel.pan = pan;
        }
        ApplyGain(state, channel);
        return Ok(state);
    });
}

// Null pointers are skipped, so a caller can ask for just the values it wants. The volume is the
// channel's own, without the global and master levels.
BOOL BASS_ChannelGetAttributes(DWORD handle, DWORD* freq, DWORD* volume, int* pan)
{
    return OnChannel(handle, [&](State& state, Channel& channel) -> BOOL {
        if (freq != nullptr)
            *freq = channel.input->Source().Rate();
        if (volume != nullptr)
            *volume = static_cast<DWORD>(channel.volume);
        if (pan != nullptr)
            *pan = channel.pan;
        return Ok(state);
    });
}

BOOL BASS_ChannelSetPosition(DWORD handle, QWORD position)
{
    return OnChannel(handle, [&](State& state, Channel& channel) -> BOOL {
        std::lock_guard<std::recursive_mutex> mixing(state.mixer->Lock());
        audio::MusicChannel& input = *channel.input;
        // For a module the low 16 bits are the order: 0x00020005 seeks to order 5. For a stream
        // the position is in bytes of 16-bit samples and becomes frames: 176400 in stereo is
        // 176400 / (2 * 2) = frame 44100.
        const bool done = channel.module ? input.SeekOrder(static_cast<int>(position & 0xFFFF))
                                         : input.Seek(position / (static_cast<QWORD>(input.Source().Channels()) * 2));
        return done ? Ok(state) : Fail(state, BASS_ERROR_POSITION);
    });
}

QWORD BASS_ChannelGetPosition(DWORD) { return NotAvailableQuantity(); }

BOOL BASS_ChannelSetFlags(DWORD handle, DWORD flags)
{
    return OnChannel(handle, [&](State& state, Channel& channel) -> BOOL {
        std::lock_guard<std::recursive_mutex> mixing(state.mixer->Lock());
        // Looping is the one flag taken from the set; leaving it out turns looping off.
        channel.input->SetLooping((flags & BASS_SAMPLE_LOOP) != 0);
        return Ok(state);
    });
}

DWORD BASS_ChannelIsActive(DWORD handle)
{
    State& state = GetState();
    std::lock_guard<std::recursive_mutex> hold(state.lock);
    Channel* channel = Find(state, handle);
    if (channel == nullptr) {
        // An unknown handle and a stopped channel give the same answer; only the error code tells
        // them apart.
        Fail(state, BASS_ERROR_HANDLE);
        return BASS_ACTIVE_STOPPED;
    }
    state.mixer->Pump(); // headless: what the clock says has been played by now
    std::lock_guard<std::recursive_mutex> mixing(state.mixer->Lock());
    state.error = BASS_OK;
    // Playing is tested before paused because a paused channel still has its playing flag set.
    if (!channel->input->Playing())
        return BASS_ACTIVE_STOPPED;
    return channel->input->Paused() ? BASS_ACTIVE_PAUSED : BASS_ACTIVE_PLAYING;
}

QWORD BASS_ChannelGetLength(DWORD) { return NotAvailableQuantity(); }

// The last parameter is ignored. Each failing stage has its own code: no mixer, unreadable source,
// then data that is not a module.
HMUSIC BASS_MusicLoad(BOOL mem, const void* file, QWORD offset, DWORD length, DWORD flags, DWORD)
{
    State& state = GetState();
    std::lock_guard<std::recursive_mutex> hold(state.lock);
    if (state.mixer == nullptr)
        return static_cast<HMUSIC>(Fail(state, BASS_ERROR_INIT));
    audio::FileBytes bytes = ReadSource(mem, file, offset, length);
    if (bytes == nullptr)
        return static_cast<HMUSIC>(Fail(state, BASS_ERROR_FILEOPEN));
    std::unique_ptr<audio::Decoder> decoder = audio::OpenModule(bytes);
    if (decoder == nullptr)
        return static_cast<HMUSIC>(Fail(state, BASS_ERROR_FILEFORM));
    return AddChannel(state, std::move(decoder), true, flags);
}

BOOL BASS_MusicFree(HMUSIC handle)
{
    State& state = GetState();
    std::lock_guard<std::recursive_mutex> hold(state.lock);
    return FreeChannel(state, handle, true);
}

HSTREAM BASS_StreamCreateFile(BOOL mem, const void* file, QWORD offset, QWORD length, DWORD flags)
{
    State& state = GetState();
    std::lock_guard<std::recursive_mutex> hold(state.lock);
    if (state.mixer == nullptr)
        return static_cast<HSTREAM>(Fail(state, BASS_ERROR_INIT));
    audio::FileBytes bytes = ReadSource(mem, file, offset, length);
    if (bytes == nullptr)
        return static_cast<HSTREAM>(Fail(state, BASS_ERROR_FILEOPEN));
    // The formats are tried in turn on the same bytes and the first decoder that accepts them
    // wins; the file's name plays no part.
    std::unique_ptr<audio::Decoder> decoder = audio::OpenWav(bytes);
    if (decoder == nullptr)
        decoder = audio::OpenOgg(bytes);
    if (decoder == nullptr)
        decoder = audio::OpenMp3(bytes);
    if (decoder == nullptr)
        return static_cast<HSTREAM>(Fail(state, BASS_ERROR_FILEFORM));
    return AddChannel(state, std::move(decoder), false, flags);
}

BOOL BASS_StreamFree(HSTREAM handle)
{
    State& state = GetState();
    std::lock_guard<std::recursive_mutex> hold(state.lock);
    return FreeChannel(state, handle, false);
}

DWORD BASS_MusicGetAttribute(DWORD handle, DWORD attribute)
{
    State& state = GetState();
    std::lock_guard<std::recursive_mutex> hold(state.lock);
    Channel* channel = Find(state, handle);
    // A stream's handle is reported as a bad parameter here, whereas BASS_MusicSetAttribute
    // reports it as a bad handle. The result is -1 because 0 is a valid amplification.
    if (channel == nullptr || !channel->module || attribute != BASS_MUSIC_ATTRIB_AMPLIFY) {
        Fail(state, channel == nullptr ? BASS_ERROR_HANDLE : BASS_ERROR_ILLPARAM);
        return static_cast<DWORD>(-1);
    }
    state.error = BASS_OK;
    return static_cast<DWORD>(channel->amplify);
}

BOOL BASS_MusicSetAttribute(DWORD handle, DWORD attribute, DWORD value)
{
    State& state = GetState();
    std::lock_guard<std::recursive_mutex> hold(state.lock);
    Channel* channel = Find(state, handle);
    if (channel == nullptr || !channel->module)
        return Fail(state, BASS_ERROR_HANDLE);
    if (attribute != BASS_MUSIC_ATTRIB_AMPLIFY || value > 100)
        return Fail(state, BASS_ERROR_ILLPARAM);
    channel->amplify = static_cast<int>(value);
    // The decoder is changed under the mixer lock, taken after the state lock as elsewhere.
    std::lock_guard<std::recursive_mutex> mixing(state.mixer->Lock());
    channel->input->Source().SetAmplify(channel->amplify);
    return Ok(state);
}

// Reading does not clear the code; it stays until another call records a result.
int BASS_ErrorGetCode()
{
    State& state = GetState();
    std::lock_guard<std::recursive_mutex> hold(state.lock);
    return state.error;
}

namespace v1 {
BOOL BASS_Init(int device, DWORD freq, DWORD flags, WindowHandle window)
{
    // The `bass::` prefix selects the outer five-parameter function, not this one.
    return bass::BASS_Init(device, freq, flags, window, nullptr);
}
HMUSIC BASS_MusicLoad(BOOL mem, const void* file, QWORD offset, DWORD length, DWORD flags)
{
    return bass::BASS_MusicLoad(mem, file, offset, length, flags, 0);
}
} // namespace v1

// A shared answer for calls this back end does not offer: it records the "not available" error and
// returns 0.
BOOL BASS_NotAvailable()
{
    State& state = GetState();
    std::lock_guard<std::recursive_mutex> hold(state.lock);
    return Fail(state, BASS_ERROR_NOTAVAIL);
}

// Like the queries below, this leaves the last error code untouched.
bool IsModule(DWORD handle)
{
    State& state = GetState();
    std::lock_guard<std::recursive_mutex> hold(state.lock);
    const Channel* channel = Find(state, handle);
    return channel != nullptr && channel->module;
}

// An unknown handle is neither stream nor module, so this is not simply the opposite of IsModule.
bool IsStream(DWORD handle)
{
    State& state = GetState();
    std::lock_guard<std::recursive_mutex> hold(state.lock);
    const Channel* channel = Find(state, handle);
    return channel != nullptr && !channel->module;
}

// -1 for an unknown handle, since 0 is a valid volume.
int ChannelVolume(DWORD handle)
{
    State& state = GetState();
    std::lock_guard<std::recursive_mutex> hold(state.lock);
    const Channel* channel = Find(state, handle);
    return channel == nullptr ? -1 : channel->volume;
}

bool ChannelLooping(DWORD handle)
{
    State& state = GetState();
    std::lock_guard<std::recursive_mutex> hold(state.lock);
    Channel* channel = Find(state, handle);
    return channel != nullptr && channel->input->Looping();
}

// Counts loaded channels whether or not they are playing; 0 after BASS_Free.
int ChannelCount()
{
    State& state = GetState();
    std::lock_guard<std::recursive_mutex> hold(state.lock);
    return static_cast<int>(state.channels.size());
}

bool IsInitialised()
{
    State& state = GetState();
    std::lock_guard<std::recursive_mutex> hold(state.lock);
    return state.mixer != nullptr;
}

} // namespace platform::bass
