/*
 * Keeps the state of a running game in Session_Impl_ and works on it through Session, which owns
 * it. Making a profile current also makes sure that it has progress and a save name, and the
 * saved-game methods build their paths from that name. The object catalogue is read late:
 * read_catalogue_when_needed only marks it, and the first access through either getter, or a
 * direct read_pending_catalogue, does the reading under a lock. Best results and statistics are
 * passed on to their own classes.
 */
#include "Core/PlaySession.h"

#include "Core/AutosavePath.h"
#include "Core/Campaign.h"
#include "Core/ObjsDataReader.h"
#include "Core/PlayersSave.h"
#include "Core/Profiles.h"
#include "Core/ProgressCampaignPlayer.h"
#include "Core/ResultsManager.h"
#include "engine/toolbox/DataFolders.h"
#include "library/FileSystem.h"
#include "library/IStream.h"
#include "library/Logger.h"
#include "library/OStream.h"
#include "library/TextConversion.h"
#include "library/ui/Config.h"
#include "library/ui/Skin.h"

#include <atomic>
#include <boost/make_shared.hpp>
#include <mutex>

namespace tovak::brakken::core {
namespace {

Logger& session_log()
{
    static Logger log("Core.Session_Impl_", Logger::warning);
    return log;
}

constexpr int kBestResultsLimit = 10;

// The main skin's texts and attributes.
class InterfaceSkinTexts : public SkinTexts {
public:
    explicit InterfaceSkinTexts(ui::Skin& skin) : m_skin(skin) { }
    // When the answer is false, value is left as the caller set it.
    bool int_attribute(const std::string& key, const char* attribute, int& value) const override
    {
        if (!m_skin.value_exist(key, attribute))
            return false;
        value = m_skin.int_value(key, attribute);
        return true;
    }
    std::wstring text(const std::string& key) const override { return m_skin.text(key); }

private:
    ui::Skin& m_skin;
};

} // namespace

class Session_Impl_ {
public:
    explicit Session_Impl_(Profiles& profiles)
        : profiles(profiles), results(Engine::GetUserDataFolder() + "saves\\results.bin", kBestResultsLimit)
    {
    }
    // Has to be virtual, because Session holds a SingleSession_Impl_ through a pointer to this
    // base.
    virtual ~Session_Impl_() = default;

    // The current player's progress, or none (with a warning naming the operation).
    CampaignPlayer* progress(const char* operation) const
    {
        CampaignPlayer* player = current_profile ? current_profile->get_property<CampaignPlayer>().get() : nullptr;
        if (!player)
            session_log() << operation << ": there is no current player with progress." << std::endl;
        return player;
    }

    // autosave folder + "/" + save name; empty without a current player.
    std::string save_folder(const char* operation) const
    {
        CampaignPlayer* player = progress(operation);
        return player ? gui::autosave_path() + "/" + player->save_name() : std::string();
    }

    // Held by reference, so the players' list has to outlive the session.
    Profiles& profiles;
    boost::shared_ptr<Profile> current_profile;
    Campaign campaign;
    ResultsManager results;
    NamedStats statistics_by_name;
    Stats statistics;
    ObjsDataReader objs_data;
    // Whether the catalogue's reading waits for its first use; the level loading thread may be
    // that first user, hence the lock.
    std::atomic<bool> catalogue_pending{false};
    std::mutex catalogue_lock;
    GameActionListeners listeners;
};

class SingleSession_Impl_ : public Session_Impl_ {
public:
    using Session_Impl_::Session_Impl_;
};

Session::Session(std::unique_ptr<Session_Impl_> impl) : m_impl(std::move(impl)) { }

// Defined here because destroying the unique_ptr needs the full Session_Impl_, which the header
// only declares.
Session::~Session() = default;

Profiles& Session::profiles() { return m_impl->profiles; }

// An empty pointer returns before the configuration is touched, so last_profile_name still gives
// the player who was current before. The players are saved only when progress or a save name had
// to be made; choosing a complete profile writes no players' file.
void Session::set_current_profile(const boost::shared_ptr<Profile>& profile)
{
    m_impl->current_profile = profile;
    if (!profile)
        return;
    ui::user_config().set_value<std::string>(kLastLoggedKey, profile->name());
    bool changed = false;
    if (!profile->has_property<CampaignPlayer>()) {
        auto player = boost::make_shared<CampaignPlayer>();
        player->init_new_player();
        profile->set_property(player);
        changed = true;
    }
    // The name of the player's save folder reaches the disk before anything is saved under it:
    // made later, by a level's autosave, it would be lost with a kill before the next save of the
    // players, and the autosave with it.
    CampaignPlayer& player = *profile->get_property<CampaignPlayer>();
    if (player.identifier().empty()) {
        // The call is made for its effect, the making of the name; the returned text is not needed
        // here.
        static_cast<void>(player.save_name());
        changed = true;
    }
    if (changed)
        save_players(m_impl->profiles);
}

// The remembered last name stays in the configuration.
void Session::clear_current_profile() { m_impl->current_profile.reset(); }

bool Session::has_current_profile() const { return static_cast<bool>(m_impl->current_profile); }

boost::shared_ptr<Profile> Session::current_profile() const { return m_impl->current_profile; }

std::string Session::last_profile_name() const
{
    return ui::user_config().value<std::string>(kLastLoggedKey, std::string());
}

Campaign& Session::campaign() { return m_impl->campaign; }

const logic::ObjsDataManager& Session::objs_data_manager()
{
    read_pending_catalogue();
    return m_impl->objs_data.objects();
}

ObjsDataReader& Session::objs_data_reader()
{
    read_pending_catalogue();
    return m_impl->objs_data;
}

// Can be called again after a finished reading; the next use then reloads the catalogue.
void Session::read_catalogue_when_needed() { m_impl->catalogue_pending = true; }

// The flag is tested twice. The first test spares the lock once the catalogue is there; the second
// is for a thread that waited at the lock while another did the reading, and would otherwise read
// it all again. The mutex is not recursive, so nothing that reload runs may ask this session for
// the catalogue.
void Session::read_pending_catalogue()
{
    if (!m_impl->catalogue_pending)
        return;
    std::lock_guard<std::mutex> guard(m_impl->catalogue_lock);
    if (!m_impl->catalogue_pending)
        return;
    // A failure leaves the reading pending: the next use raises it again.
    m_impl->objs_data.reload(true);
    // Cleared only after reload has returned: a thread that sees false skips the lock and uses the
    // catalogue at once, so it must be complete by then.
    m_impl->catalogue_pending = false;
}

bool Session::catalogue_pending() const { return m_impl->catalogue_pending; }

GameActionListeners& Session::game_action_listeners() { return m_impl->listeners; }

int Session::add_best_result(const ResultEntry& entry) { return m_impl->results.add(kBestResultsKey, entry); }

std::vector<ResultEntry> Session::best_results(size_t count) const
{
    return m_impl->results.rows(kBestResultsKey, count);
}

void Session::clear_best_results() { m_impl->results.clear(kBestResultsKey); }

void Session::add_default_best_results()
{
    ui::Skin* skin = ui::skin();
    if (!skin) {
        session_log() << "add_default_best_results: there is no skin yet." << std::endl;
        return;
    }
    add_default_best_results(InterfaceSkinTexts(*skin));
}

// The numbering starts at 1 and a gap ends it: without a "time" for player2, player3 is not added.
// The rows join the results that are already there, as nothing is cleared first.
void Session::add_default_best_results(const SkinTexts& skin)
{
    for (int n = 1;; ++n) {
        const std::string key = "menu/best-results/default/player" + std::to_string(n);
        int seconds = 0;
        if (!skin.int_attribute(key, "time", seconds))
            break;
        add_best_result(ResultEntry(to_narrow_string(skin.text(key)), boost::make_shared<PlayResult>(seconds)));
    }
}

std::string Session::saved_game_path(int level) const
{
    // An empty folder is passed on as an empty path, which has_saved_game and delete_saved_game
    // test before they touch the disk. For level 3 the path is the folder followed by "/level3".
    const std::string folder = m_impl->save_folder("saved_game_path");
    return folder.empty() ? folder : folder + "/level" + std::to_string(level);
}

bool Session::has_saved_game(int level) const
{
    const std::string path = saved_game_path(level);
    return !path.empty() && path_exists(path.c_str());
}

void Session::delete_saved_game(int level)
{
    const std::string path = saved_game_path(level);
    if (!path.empty() && path_exists(path.c_str()))
        delete_file(path.c_str());
}

void Session::delete_saved_games()
{
    CampaignPlayer* player = m_impl->progress("delete_saved_games");
    if (!player)
        return;
    const std::string name = player->save_name();
    // A save name is the identifier, or the 32 characters of the identifier with an "S" after
    // them. For such a name of 33 characters only the first 32 are checked, while the folder below
    // is still built from the whole name.
    const std::string identifier = name.size() == 33 && name.back() == 'S' ? name.substr(0, 32) : name;
    // This check has to come before the recursive removal: with an empty name the path would be
    // the autosave folder itself, and the saved games of the other players would go too.
    if (!CampaignPlayer::is_valid_identifier(identifier)) {
        session_log() << "delete_saved_games: \"" << name << "\" names no save folder; nothing is removed."
                      << std::endl;
        return;
    }
    const std::string folder = gui::autosave_path() + "/" + name;
    if (path_exists(folder.c_str()))
        remove_directory_tree(folder.c_str());
}

void Session::write_statistics(io::OStream& stream) const
{
    // The version byte, the statistics and then the named ones: read_statistics takes them in the
    // same order, so a change here needs the same change there.
    stream.put8(0);
    m_impl->statistics.write(stream);
    write_named_stats(stream, m_impl->statistics_by_name);
}

void Session::read_statistics(io::IStream& stream)
{
    uint8_t version;
    stream.get8(version);
    m_impl->statistics.read(stream);
    read_named_stats(stream, m_impl->statistics_by_name);
}

Stats& Session::statistics() { return m_impl->statistics; }

NamedStats& Session::statistics_by_name() { return m_impl->statistics_by_name; }

SingleSession::SingleSession(Profiles& profiles) : Session(std::make_unique<SingleSession_Impl_>(profiles)) { }

SingleSession::~SingleSession() = default;

} // namespace tovak::brakken::core
