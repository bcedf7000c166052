/*
 * Plays a playlist by keeping one current song and a list of earlier songs that are still fading
 * out. play_next moves the current song to that list and then loads the chosen entry; update
 * unloads the listed songs that have stopped playing and calls play_next once the current one has
 * ended. load_playlist only fills the entries and starts nothing itself.
 */
#include "library/ui/MusicPlayer.h"

#include "engine/resources/PakInterface.h"
#include "engine/toolbox/RuntimeRandom.h"
#include "library/ui/SoundHelper.h"

#include <algorithm>
#include <list>
#include <vector>

namespace tovak::ui {

struct MusicPlayer::Impl_ {
    bool m_running = false;
    int m_order_mode = 0;
    std::vector<std::string> m_playlist;
    // A song handle, -1 when nothing is current. The playlist position below is kept apart from
    // it, so it survives a fade-out and tells play_next where to go on.
    int m_current_song = -1;
    int m_current_index = -1;
    std::list<int> m_fading_songs;
    double m_fadein_speed = 0.002;
    double m_fadeout_speed = 0.002;
    std::string m_playlist_path;

    void fade_out_current()
    {
        // Without this test a second call would put -1 on the fading list, and update would ask
        // about a song that does not exist.
        if (m_current_song == -1)
            return;
        fade_out_song(m_current_song, true, m_fadeout_speed);
        m_fading_songs.push_back(m_current_song);
        m_current_song = -1;
    }
};

namespace {

// One line of at most `size` - 1 characters, as the C library's line read gives it; null at the end.
char* ReadLine(char* buffer, int size, PakFileHandle* file)
{
    if (PakInterface* pak = GetPakInterface())
        return pak->GetLine(buffer, size, file);
    int stored = 0;
    // One byte stays free for the terminator: a 1024-byte buffer takes at most 1023 characters,
    // and the next call continues a longer line.
    while (stored < size - 1) {
        const int c = PakGetChar(file);
        if (c == EOF)
            break;
        buffer[stored++] = static_cast<char>(c);
        if (c == '\n')
            break;
    }
    if (stored == 0)
        return nullptr;
    buffer[stored] = '\0';
    return buffer;
}

} // namespace

MusicPlayer::MusicPlayer() : m_impl(std::make_unique<Impl_>()) { }
// Defaulted here, where Impl_ is complete; in the header the unique_ptr could not delete it.
MusicPlayer::~MusicPlayer() = default;

void MusicPlayer::set_fadein_speed(double speed) { m_impl->m_fadein_speed = speed; }
void MusicPlayer::set_fadeout_speed(double speed) { m_impl->m_fadeout_speed = speed; }
int MusicPlayer::order_mode() const { return m_impl->m_order_mode; }
void MusicPlayer::set_order_mode(int mode) { m_impl->m_order_mode = mode; }
const std::string& MusicPlayer::playlist_path() const { return m_impl->m_playlist_path; }
int MusicPlayer::current_song() const { return m_impl->m_current_song; }
int MusicPlayer::current_index() const { return m_impl->m_current_index; }
int MusicPlayer::playlist_size() const { return static_cast<int>(m_impl->m_playlist.size()); }
const std::string& MusicPlayer::playlist_entry(int index) const
{
    return m_impl->m_playlist.at(static_cast<size_t>(index));
}
int MusicPlayer::fading_song_count() const { return static_cast<int>(m_impl->m_fading_songs.size()); }

bool MusicPlayer::load_playlist(const std::string& path)
{
    PakFileHandle* file = PakOpen(path.c_str(), "r");
    if (file == nullptr)
        return false;
    m_impl->m_playlist_path = path;
    m_impl->m_playlist.clear();
    char line[1024];
    while (ReadLine(line, sizeof(line), file) != nullptr) {
        std::string text(line);
        // A text-mode read ends a line with a line feed alone, whatever the file holds.
        if (!text.empty() && text.back() == '\n') {
            text.pop_back();
            if (!text.empty() && text.back() == '\r')
                text.pop_back();
        } else if (!text.empty() && text.back() == '\r') {
            text.pop_back();
        }
        m_impl->m_playlist.push_back(text);
    }
    PakClose(file);
    return true;
}

void MusicPlayer::play_next()
{
    Impl_& impl = *m_impl;
    impl.fade_out_current();
    if (impl.m_playlist.empty())
        return;
    const int count = static_cast<int>(impl.m_playlist.size());
    // With three entries in file order the index goes -1, 0, 1, 2, 0; an index of 5 left from a
    // longer list also goes to 0. A mode other than 0 or 1 ends with the old song fading and none
    // current.
    if (impl.m_order_mode == 1)
        impl.m_current_index = Engine::RuntimeRand() % count;
    else if (impl.m_order_mode == 0)
        impl.m_current_index
            = impl.m_current_index == -1 || impl.m_current_index >= count - 1 ? 0 : impl.m_current_index + 1;
    else
        return;
    impl.m_current_song = load_song(impl.m_playlist[static_cast<size_t>(impl.m_current_index)]);
    fade_in_song(impl.m_current_song, 0, impl.m_fadein_speed, true);
}

void MusicPlayer::start()
{
    m_impl->m_running = true;
    play_next();
}

void MusicPlayer::stop()
{
    m_impl->m_running = false;
    m_impl->fade_out_current();
    // Makes the next start in file order begin with the first entry.
    m_impl->m_current_index = -1;
}

void MusicPlayer::update()
{
    Impl_& impl = *m_impl;
    if (!impl.m_running || impl.m_current_song == -1)
        return;
    for (auto song = impl.m_fading_songs.begin(); song != impl.m_fading_songs.end();) {
        if (!is_song_playing(*song)) {
            unload_song(*song);
            song = impl.m_fading_songs.erase(song);
        } else {
            ++song;
        }
    }
    // A song that ended by itself also passes through the fading list, where a later update
    // unloads it.
    if (!is_song_playing(impl.m_current_song))
        play_next();
}

} // namespace tovak::ui
