/*
 * Keeps a player's progress in tables indexed by chapter, group and level, which grow when a level
 * is first touched, so even a query can enlarge them. Level states and results are reached through
 * an index check, and a refused level gives a null place that the public methods turn into a
 * neutral answer. Resume points are held for one group at a time.
 */
#include "Core/ProgressCampaignPlayer.h"

#include "library/Factory.h"
#include "library/Logger.h"

namespace tovak::brakken::core {
namespace {

tovak::Factory<CampaignPlayer> g_campaign_player_factory("class tovak::brakken::core::CampaignPlayer");

bool index_usable(int32_t index) { return index >= 0 && index <= CampaignPlayer::kMaxIndex; }

bool id_usable(const LevelID& id)
{
    if (index_usable(id.chapter) && index_usable(id.group) && index_usable(id.level))
        return true;
    tovak::warning_log << "Level " << id.to_string() << " is outside the campaign's tables; it is taken as unplayed."
                       << std::endl;
    return false;
}

// Grows only the path to the level asked for. For 2-0-3 in an empty table, three chapters appear,
// chapters 0 and 1 stay empty, and group 2-0 gets four levels. The reference holds only until a
// later growth moves the vectors.
template <class T>
T& grow_to(CampaignPlayer::Table<T>& table, const LevelID& id)
{
    auto c = static_cast<size_t>(id.chapter);
    auto g = static_cast<size_t>(id.group);
    auto l = static_cast<size_t>(id.level);
    if (table.size() <= c)
        table.resize(c + 1);
    if (table[c].size() <= g)
        table[c].resize(g + 1);
    if (table[c][g].size() <= l)
        table[c][g].resize(l + 1);
    return table[c][g][l];
}

} // namespace

CampaignPlayer::~CampaignPlayer() = default;

CampaignPlayer::LevelState* CampaignPlayer::level_state(const LevelID& id)
{
    return id_usable(id) ? &grow_to(m_levels, id) : nullptr;
}

boost::shared_ptr<LevelResultI>* CampaignPlayer::result_slot(const LevelID& id)
{
    return id_usable(id) ? &grow_to(m_results, id) : nullptr;
}

bool CampaignPlayer::is_level_passed(const LevelID& id)
{
    LevelState* state = level_state(id);
    return state && state->passed;
}

float& CampaignPlayer::level_value(const LevelID& id)
{
    if (LevelState* state = level_state(id))
        return state->time;
    // Cleared on each refusal, so time added for one refused level does not show up in the next
    // answer.
    m_scratch_time = 0.0f;
    return m_scratch_time;
}

void CampaignPlayer::set_level_result(const LevelID& id, const boost::shared_ptr<LevelResultI>& result)
{
    boost::shared_ptr<LevelResultI>* slot = result_slot(id);
    if (!slot)
        return;
    // The first result is taken as it is, a later one only if it improves on the stored one. An
    // empty result changes nothing here, yet the level still counts as passed.
    if (result && (!*slot || (*slot)->is_improved_by(*result)))
        *slot = result;
    // Needs no null test, since the same id has just passed the same check in result_slot.
    level_state(id)->passed = true;
}

boost::shared_ptr<LevelResultI> CampaignPlayer::level_result(const LevelID& id)
{
    boost::shared_ptr<LevelResultI>* slot = result_slot(id);
    return slot ? *slot : boost::shared_ptr<LevelResultI>();
}

void CampaignPlayer::reset_level(const LevelID& id)
{
    LevelState* state = level_state(id);
    if (!state)
        return;
    // The time and the best result stay; only the passed mark and the resume point are reset.
    state->passed = false;
    set_group_level_value(id, 0);
}

int32_t CampaignPlayer::group_level_value(const LevelID& id) const
{
    if (id.chapter != m_resume_group.chapter || id.group != m_resume_group.group || id.level < 0
        || static_cast<size_t>(id.level) >= m_resume_points.size())
        return 0;
    return m_resume_points[static_cast<size_t>(id.level)];
}

void CampaignPlayer::set_group_level_value(const LevelID& id, int32_t value)
{
    if (!id_usable(id))
        return;
    if (id.chapter != m_resume_group.chapter || id.group != m_resume_group.group) {
        // The level is copied along, but comparisons use only chapter and group. Moving to another
        // group drops the points of the previous one.
        m_resume_group = id;
        m_resume_points.clear();
    }
    auto l = static_cast<size_t>(id.level);
    if (m_resume_points.size() <= l)
        m_resume_points.resize(l + 1, 0);
    m_resume_points[l] = value;
}

void CampaignPlayer::set_level_finished(bool finished)
{
    if (m_mode == kModeCampaign)
        m_level_finished = finished;
}

void CampaignPlayer::set_level_handover(int32_t first, int32_t second)
{
    if (m_mode == kModeCampaign)
        m_level_handover = {first, second};
}

bool CampaignPlayer::is_lesson_shown(int32_t index) const
{
    return index >= 0 && static_cast<size_t>(index) < m_lessons_shown.size()
        && m_lessons_shown[static_cast<size_t>(index)];
}

void CampaignPlayer::set_lesson_shown(int32_t index)
{
    if (!index_usable(index))
        return;
    auto i = static_cast<size_t>(index);
    if (m_lessons_shown.size() <= i)
        m_lessons_shown.resize(i + 1, false);
    m_lessons_shown[i] = true;
}

void CampaignPlayer::init_new_player() { m_current.items.push_back({"torch", 1}); }

void CampaignPlayer::reset()
{
    // The results, lessons, statistics, mode and identifier are not touched, so the save name
    // stays the same.
    m_levels.clear();
    m_current.reset();
    m_group_start.reset();
    m_resume_group = LevelID();
    m_resume_points.clear();
    m_names.clear();
    // Appends the torch to the items, so it must come after the current record is reset.
    init_new_player();
}

void CampaignPlayer::PlayRecord::assign_from_game(const RunningGame& game)
{
    fouls = game.fouls_left();
    items = game.held_items();
}

void CampaignPlayer::ModeRecord::clear_counters()
{
    // The second flag and the values are kept. The first flag becomes false here, while a full
    // reset makes it true.
    counter0 = counter1 = counter2 = 0;
    flag0 = false;
}

} // namespace tovak::brakken::core
