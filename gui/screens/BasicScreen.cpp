/*
 * Gives each game screen its music and its link to the game's screen system. The constructor reads
 * the playlist from the common skin once; on_activated hands it to the game services whenever the
 * screen becomes active, and set_playlist_name can replace it in between. The closed flag is
 * raised on popping and stays up until set_closed lowers it, so a screen shown again needs that
 * call.
 */
#include "gui/screens/BasicScreen.h"

#include "gui/screens/GameServices.h"
#include "gui/screens/ScreenSystem.h"
#include "library/ui/Skin.h"

namespace tovak::brakken::gui {

namespace {

// "playlist" and "playlist_random" of the root path in the common skin.
void read_playlist(const std::string& root, std::string& playlist, bool& shuffled)
{
    // Without a common skin the caller's values stay as they were: an empty playlist, not
    // shuffled.
    tovak::ui::Skin* common = tovak::ui::common_skin();
    if (common == nullptr)
        return;
    playlist = common->value<std::string>(root, "playlist");
    // The key is optional, so its presence is tested before it is read; absent means not shuffled.
    shuffled = common->value_exist(root, "playlist_random") && common->value<bool>(root, "playlist_random");
}

} // namespace

struct BasicScreen::Impl_ {
    std::string playlist;
    bool shuffled = false;
};

BasicScreen::BasicScreen(ScreenSystem& system, const std::string& skin_root)
    : tovak::ui::BasicScreen(system, skin_root), m_impl(std::make_unique<Impl_>())
{
    read_playlist(skin_root, m_impl->playlist, m_impl->shuffled);
}

BasicScreen::~BasicScreen() = default;

// The cast holds because the constructor accepts only the game's ScreenSystem as the owner.
ScreenSystem& BasicScreen::screen_system() const { return static_cast<ScreenSystem&>(ui_system()); }

const boost::shared_ptr<SessionControllerBase>& BasicScreen::session_controller() const
{
    return screen_system().session_controller();
}

const std::string& BasicScreen::playlist() const { return m_impl->playlist; }
bool BasicScreen::playlist_shuffled() const { return m_impl->shuffled; }

void BasicScreen::set_playlist_name(const std::string& playlist)
{
    if (playlist == m_impl->playlist)
        return;
    m_impl->playlist = playlist;
    // With no services the new name is still stored, and a later on_activated passes it on.
    if (GameServices* services = game_services())
        services->set_playlist(m_impl->playlist, m_impl->shuffled);
}

// Only stores the flag; the music learns of it with the next set_playlist call. To change both,
// set this before the name.
void BasicScreen::set_playlist_shuffled(bool shuffled) { m_impl->shuffled = shuffled; }

void BasicScreen::on_activated()
{
    tovak::ui::BasicScreen::on_activated();
    // A screen that names no playlist leaves the music as it is.
    if (m_impl->playlist.empty())
        return;
    if (GameServices* services = game_services())
        services->set_playlist(m_impl->playlist, m_impl->shuffled);
}

void BasicScreen::on_popped()
{
    tovak::ui::BasicScreen::on_popped();
    m_closed = true;
}

} // namespace tovak::brakken::gui
