#pragma once
// A player's way through the campaign: passed levels and their times, the best result per level,
// the position in the current group, the running play record and its snapshot at the group's
// start, lessons shown, names collected from story choices, statistics, the play mode and the
// identifier that names the player's save folder. Kept as a profile property.
#include "Core/ProfileProperty.h"
#include "Core/ProgressLevelID.h"
#include "Core/ProgressRunningGame.h"
#include "Core/ResultsLevelResult.h"
#include "Core/Stats.h"

#include <array>
#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace tovak::brakken::core {

class CampaignPlayer : public ProfileProperty {
public:
    static constexpr uint8_t kVersion = 3;
    // The play modes the main menu chooses; each keeps its own statistics and records.
    static constexpr int32_t kModeCampaign = 0;
    static constexpr int32_t kModeSingle = 1;
    static constexpr int kModes = 2;
    // Indices beyond this are refused (logged) rather than grow the tables without bound.
    static constexpr int32_t kMaxIndex = 65535;

    struct LevelState {
        bool passed = false;
        float time = 0.0f;
    };

    struct PlayRecord {
        float time = 0.0f;
        int32_t tips = 0;
        int32_t fouls = 0;
        std::vector<HeldItem> items;
        LevelID level{-1, -1, -1};

        void assign_from_game(const RunningGame& game);
        void reset() { *this = PlayRecord(); }
        void write(io::OStream& stream) const;
        bool read(io::IStream& stream);
    };

    struct ModeRecord {
        int32_t counter0 = 0;
        int32_t counter1 = 0;
        int32_t counter2 = 0;
        bool flag0 = true;
        bool flag1 = true;
        std::vector<int32_t> values;

        void reset() { *this = ModeRecord(); }
        void clear_counters();
        void write(io::OStream& stream) const;
        bool read(io::IStream& stream);
    };

    template <class T>
    using Table = std::vector<std::vector<std::vector<T>>>;

    CampaignPlayer() = default;
    ~CampaignPlayer() override;

    bool is_level_passed(const LevelID& id);
    // The level's time, for reading and adding to.
    float& level_value(const LevelID& id);
    // Keeps the better result; marks the level passed in any case.
    void set_level_result(const LevelID& id, const boost::shared_ptr<LevelResultI>& result);
    boost::shared_ptr<LevelResultI> level_result(const LevelID& id);
    void reset_level(const LevelID& id);
    int32_t group_level_value(const LevelID& id) const;
    void set_group_level_value(const LevelID& id, int32_t value);

    bool is_level_finished() const { return m_mode == kModeCampaign && m_level_finished; }
    void set_level_finished(bool finished);
    void set_level_handover(int32_t first, int32_t second);
    std::pair<int32_t, int32_t> level_handover() const { return m_level_handover; }

    bool is_lesson_shown(int32_t index) const;
    void set_lesson_shown(int32_t index);
    bool has_name(const std::string& name) const { return m_names.count(name) != 0; }
    void add_name(const std::string& name) { m_names.insert(name); }

    // The identifier (made on first need) with "S" appended outside the campaign mode.
    std::string save_name();
    const std::string& identifier() const { return m_identifier; }
    void init_new_player();
    void reset();

    int32_t mode() const { return m_mode; }
    void set_mode(int32_t mode) { m_mode = mode; }
    bool single_mode_open() const { return m_single_mode_open; }
    void set_single_mode_open(bool open) { m_single_mode_open = open; }
    bool start_flag() const { return m_start_flag; }

    PlayRecord& current() { return m_current; }
    const PlayRecord& current() const { return m_current; }
    PlayRecord& group_start() { return m_group_start; }
    const PlayRecord& group_start() const { return m_group_start; }
    // The records of a play mode (0 or 1); another mode has none (std::out_of_range).
    Stats& mode_statistics(int32_t mode) { return m_mode_statistics.at(static_cast<size_t>(mode)); }
    ModeRecord& mode_record(int32_t mode) { return m_mode_records.at(static_cast<size_t>(mode)); }
    const Stats& statistics() const { return m_statistics; }
    const NamedStats& statistics_by_name() const { return m_statistics_by_name; }
    const LevelID& resume_group() const { return m_resume_group; }
    const std::vector<int32_t>& resume_points() const { return m_resume_points; }
    const std::vector<bool>& lessons_shown() const { return m_lessons_shown; }
    const std::set<std::string>& names() const { return m_names; }
    const Table<LevelState>& levels() const { return m_levels; }
    const Table<boost::shared_ptr<LevelResultI>>& results() const { return m_results; }

    void write(io::OStream& stream) const override;
    // Reads versions 0 to 3; the fields a version lacks are cleared. A stored identifier that is
    // not 32 characters of the identifier digits is dropped (a new one is made when needed).
    void read(io::IStream& stream) override;

    // The identifier text of 16 GUID bytes.
    static std::string format_identifier(const std::array<uint8_t, 16>& guid);
    static bool is_valid_identifier(const std::string& text);

private:
    // The level's place, grown on demand; none (logged) for a negative or too large index.
    LevelState* level_state(const LevelID& id);
    boost::shared_ptr<LevelResultI>* result_slot(const LevelID& id);
    void read_tables(io::IStream& stream);

    Table<boost::shared_ptr<LevelResultI>> m_results;
    Table<LevelState> m_levels;
    bool m_start_flag = true;
    std::string m_identifier;
    bool m_level_finished = false;
    std::pair<int32_t, int32_t> m_level_handover{0, 0};
    std::array<Stats, kModes> m_mode_statistics{};
    Stats m_statistics;
    NamedStats m_statistics_by_name;
    int32_t m_mode = kModeCampaign;
    bool m_single_mode_open = false;
    std::array<std::array<int32_t, 3>, 24> m_reserved_a{};
    std::array<ModeRecord, kModes> m_mode_records{};
    std::array<int32_t, 24> m_reserved_b{};
    std::array<uint8_t, 4> m_reserved_c{};
    std::array<int32_t, 3> m_reserved_d{};
    PlayRecord m_current;
    PlayRecord m_group_start;
    LevelID m_resume_group;
    std::vector<int32_t> m_resume_points;
    std::vector<bool> m_lessons_shown;
    std::set<std::string> m_names;
    float m_scratch_time = 0.0f; // answered for a refused level
};

} // namespace tovak::brakken::core
