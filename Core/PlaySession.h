#pragma once
// The play session: the hub of the game data for the whole run. It reaches the players' list,
// holds the current player, the campaign, the best results ("saves\results.bin"), the session
// statistics, the objects data and the game-action listener lists, and finds the current player's
// saved games below the autosave folder.
#include "Core/GameActionListeners.h"
#include "Core/ResultsEntry.h"
#include "Core/Stats.h"
#include "library/Object.h" // the stream classes

#include <boost/shared_ptr.hpp>
#include <memory>
#include <string>
#include <vector>

namespace tovak::brakken::logic {
class ObjsDataManager;
}

namespace tovak::brakken::core {

class Campaign;
class CampaignPlayer;
class ObjsDataReader;
class Profile;
class Profiles;
class Session_Impl_;

// The skin's texts the default best results are made from.
class SkinTexts {
public:
    virtual ~SkinTexts() = default;
    // The integer attribute of a text key; false when the key or attribute is missing.
    virtual bool int_attribute(const std::string& key, const char* attribute, int& value) const = 0;
    virtual std::wstring text(const std::string& key) const = 0;
};

class Session {
public:
    static constexpr const char* kBestResultsKey = "A7CCE641-3829-4cbb-B7FA-0FEA98260907";
    static constexpr const char* kLastLoggedKey = "profiles/@last_logged";

    virtual ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    Profiles& profiles();
    // Makes the profile current (an empty pointer logs everybody out), remembers its name and gives
    // a profile without progress a new one, saving the players (a failed save passes on).
    void set_current_profile(const boost::shared_ptr<Profile>& profile);
    void clear_current_profile();
    bool has_current_profile() const;
    boost::shared_ptr<Profile> current_profile() const;
    std::string last_profile_name() const;

    Campaign& campaign();
    // The objects catalogue and its reader; a reading that waits (read_catalogue_when_needed) is
    // done first.
    const logic::ObjsDataManager& objs_data_manager();
    ObjsDataReader& objs_data_reader();
    // The catalogue with its masks is read at the first use of either of the above or by
    // read_pending_catalogue, whichever comes first: the application's start shows its first
    // frame without it.
    void read_catalogue_when_needed();
    // Reads the catalogue if its reading waits; a failure is raised as by ObjsDataReader::reload,
    // and the reading still waits.
    void read_pending_catalogue();
    bool catalogue_pending() const;
    GameActionListeners& game_action_listeners();

    int add_best_result(const ResultEntry& entry);
    std::vector<ResultEntry> best_results(size_t count) const;
    // Forgets every best result and writes the results file.
    void clear_best_results();
    // Rows from the skin's "menu/best-results/default/player" + n texts, n = 1, 2, ... while the
    // text has a "time": the main skin's (nothing, with a warning, before it exists), or those given.
    void add_default_best_results();
    void add_default_best_results(const SkinTexts& skin);

    // The current player's saved games: "" / false / nothing (with a warning) without a current
    // player with progress.
    std::string saved_game_path(int level) const;
    bool has_saved_game(int level) const;
    void delete_saved_game(int level);
    // Removes the current player's save folder, only ever a folder directly inside the autosave
    // folder named by a valid save name.
    void delete_saved_games();

    void write_statistics(io::OStream& stream) const;
    // The stream's failures pass on.
    void read_statistics(io::IStream& stream);

    Stats& statistics();
    NamedStats& statistics_by_name();

protected:
    explicit Session(std::unique_ptr<Session_Impl_> impl);

private:
    std::unique_ptr<Session_Impl_> m_impl;
};

class SingleSession : public Session {
public:
    // Reads the campaign (its failure passes on) and the best results, and makes the objects reader
    // with an empty catalogue.
    explicit SingleSession(Profiles& profiles);
    ~SingleSession() override;
};

} // namespace tovak::brakken::core
