/*
 * Plays sounds by path and passes songs to the application's music interface, handing callers
 * integer ids instead of engine objects. Playing a sound first releases the finished instances,
 * then stores the new one under its id in a shared map; stopping takes it out again. A hook set on
 * the engine drops the entries of instances the manager deletes itself. Without an application,
 * playing gives 0, and the music and volume calls give -1 or false or have no effect. The map has
 * no lock.
 */
#include "library/ui/SoundHelper.h"

#include "engine/app/AppBase.h"
#include "engine/sound/DSoundManager.h"
#include "engine/sound/MusicInterface.h"
#include "engine/sound/SoundFormats.h"
#include "engine/sound/SoundInstance.h"
#include "library/FileSystem.h"
#include "library/PathText.h"
#include "platform/AtomicFile.h"
#include "platform/Paths.h"

#include <algorithm>
#include <cstdint>
#include <map>

namespace tovak::ui {
namespace {

struct Playing {
    std::map<int, Engine::SoundInstance*> instances;
    int32_t nextPlayId = 1;
    int32_t nextSongId = 0;
};

Playing& State()
{
    static Playing state;
    return state;
}

// The manager deletes instances on its own (ReleaseChannels, its end): their entries go with them.
void ForgetInstance(Engine::SoundInstance* instance)
{
    std::erase_if(State().instances, [instance](const auto& entry) { return entry.second == instance; });
}

Engine::SoundManager* SoundManager()
{
    return Engine::gApplication != nullptr ? Engine::gApplication->mSoundManager.get() : nullptr;
}

Engine::MusicInterface* Music()
{
    return Engine::gApplication != nullptr ? Engine::gApplication->mMusicInterface.get() : nullptr;
}

} // namespace

int play_sound(const std::string& path, bool looped)
{
    // Set again on each call, so it is in place before the first instance enters the map and needs
    // no separate start-up step.
    Engine::SetSoundInstanceDeletedHook(&ForgetInstance);
    std::string file = path;
    std::replace(file.begin(), file.end(), '/', '\\');

    Playing& state = State();
    for (auto entry = state.instances.begin(); entry != state.instances.end();) {
        if (!entry->second->IsPlaying()) {
            Engine::SoundInstance* instance = entry->second;
            // Erased before Release, so that if the release runs the deletion hook, the hook finds
            // no entry and leaves the loop's iterator alone. Erasing from a std::map keeps the
            // iterator to the next entry valid.
            entry = state.instances.erase(entry);
            instance->Release();
        } else {
            ++entry;
        }
    }

    Engine::SoundManager* manager = SoundManager();
    if (manager == nullptr)
        return 0;
    const PathParts parts = split_path(file);
    // The extension part is not passed on, and a path without a folder gets no leading backslash.
    const std::string name
        = parts.folder.empty() ? std::string(parts.name) : std::string(parts.folder) + "\\" + std::string(parts.name);
    const int soundId = manager->LoadSoundByName(name);
    if (soundId == -1) {
        // Leaves a silent file under the missing name; this call still reports 0, as nothing was
        // played.
        create_placeholder_sound(name + ".wav");
        return 0;
    }
    Engine::SoundInstance* instance = manager->GetSoundInstance(soundId);
    if (instance == nullptr)
        return 0;

    // Ids run on past the largest value into the negative ones; 0 is never handed out, nor an id
    // still in use.
    int32_t playId = 0;
    do {
        playId = state.nextPlayId == 0 ? 1 : state.nextPlayId;
        // Added as unsigned because signed overflow is undefined: 2147483647 is followed by
        // -2147483648. After -1 the counter holds 0, which the next pass turns into 1.
        state.nextPlayId = static_cast<int32_t>(static_cast<uint32_t>(playId) + 1u);
    } while (state.instances.count(playId) != 0);
    instance->Play(looped, false);
    state.instances[playId] = instance;
    return playId;
}

// An id that is not in the map, such as 0 or one whose sound ended and was swept out, is ignored.
// The entry goes before Stop and Release, so the hook has nothing left to erase.
void stop_sound(int playId)
{
    Playing& state = State();
    auto entry = state.instances.find(playId);
    if (entry == state.instances.end())
        return;
    Engine::SoundInstance* instance = entry->second;
    state.instances.erase(entry);
    instance->Stop();
    instance->Release();
}

// Writes a tiny silent WAV file, but leaves a file that already exists untouched.
void create_placeholder_sound(const std::string& path)
{
    create_directories(path.c_str());
    if (path_exists(path.c_str()))
        return;
    std::string bytes = "RIFF";
    // Counts the bytes after this field: 4 for "WAVE", 8 + 18 for the format chunk and 8 + 4 for
    // the data chunk make 42. Change a chunk's size and this must follow.
    Engine::AppendLittle32(bytes, 42);
    bytes += "WAVEfmt ";
    Engine::AppendLittle32(bytes, 18);
    Engine::AppendLittle16(bytes, 1);
    Engine::AppendLittle16(bytes, 1);
    Engine::AppendLittle32(bytes, 22050);
    // Bytes per second: 22050 samples of 2 bytes, one channel.
    Engine::AppendLittle32(bytes, 44100);
    Engine::AppendLittle16(bytes, 2);
    Engine::AppendLittle16(bytes, 16);
    Engine::AppendLittle16(bytes, 0);
    bytes += "data";
    Engine::AppendLittle32(bytes, 4);
    Engine::AppendLittle32(bytes, 0);
    platform::WriteFileAtomically(platform::MapPath(path), bytes);
}

void set_sound_volume(int percent)
{
    // Turns percent into a fraction, 50 into 0.5, without clamping it here.
    if (Engine::gApplication != nullptr)
        Engine::gApplication->SetSfxVolume(percent * 0.01);
}

void set_music_volume(int percent)
{
    if (Engine::gApplication != nullptr)
        Engine::gApplication->SetMusicVolume(percent * 0.01);
}

int load_song(const std::string& fileName)
{
    Engine::MusicInterface* music = Music();
    if (music == nullptr)
        return -1;
    // Song ids count up from 0 and are not reused after unloading, so 0 is a valid song, unlike a
    // play id of 0.
    const int songId = State().nextSongId++;
    music->LoadMusic(songId, fileName);
    return songId;
}

void unload_song(int songId)
{
    if (Engine::MusicInterface* music = Music())
        music->UnloadMusic(songId);
}

bool is_song_playing(int songId)
{
    Engine::MusicInterface* music = Music();
    return music != nullptr && music->IsPlaying(songId);
}

void fade_in_song(int songId, int offset, double speed, bool noLoop)
{
    if (Engine::MusicInterface* music = Music())
        music->FadeIn(songId, offset, speed, noLoop);
}

void fade_out_song(int songId, bool stopWhenSilent, double speed)
{
    if (Engine::MusicInterface* music = Music())
        music->FadeOut(songId, stopWhenSilent, speed);
}

// Includes sounds that have ended but still await the sweep at the next play_sound.
int playing_sound_count() { return static_cast<int>(State().instances.size()); }

} // namespace tovak::ui
