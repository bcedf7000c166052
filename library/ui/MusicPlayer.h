#pragma once
// The background music: a playlist file naming one music file per line, played one entry after
// another, in file order or shuffled; each new track fades in while the previous one fades out,
// and the player moves on when a track has ended.
#include <memory>
#include <string>

namespace tovak::ui {

class MusicPlayer {
public:
    MusicPlayer();
    ~MusicPlayer();
    MusicPlayer(const MusicPlayer&) = delete;
    MusicPlayer& operator=(const MusicPlayer&) = delete;

    // Volume steps per music update.
    void set_fadein_speed(double speed);
    void set_fadeout_speed(double speed);
    // 0 in file order, 1 shuffled.
    int order_mode() const;
    void set_order_mode(int mode);
    const std::string& playlist_path() const;
    // False (and nothing changes) when the file cannot be opened.
    bool load_playlist(const std::string& path);
    void start();
    void stop();
    // Once per frame step.
    void update();
    void play_next();

    // What the player holds, for its owner's checks.
    int current_song() const;
    int current_index() const;
    int playlist_size() const;
    const std::string& playlist_entry(int index) const;
    int fading_song_count() const;

private:
    struct Impl_;
    std::unique_ptr<Impl_> m_impl;
};

} // namespace tovak::ui
