/*
 * Runs one level: builds its objects from the level marking, passes time to them and reports
 * changes through callbacks taken from a GameCreator. init has to come before play, since creating
 * the level already posts an action through those callbacks, and m_active, set at its end, is what
 * lets update work. m_objs owns the objects, while the separate window refers to its object
 * weakly. Removal is deferred: marks collect in m_removal until remove_marked_objs runs, at the
 * end of update or before a tip.
 */
#include "logic/Game.h"

#include "engine/toolbox/RuntimeRandom.h"
#include "library/Logger.h"
#include "library/ProfileTimeMeasure.h"
#include "logic/DynamicObj.h"
#include "logic/GameAction.h"
#include "logic/GameActionData.h"
#include "logic/GameSettings.h"
#include "logic/LevelFiles.h"
#include "logic/LevelLoadError.h"
#include "logic/Mission.h"
#include "logic/ObjCreation.h"
#include "logic/TasksList.h"
#include "platform/Clock.h"

#include <algorithm>
#include <boost/make_shared.hpp>
#include <limits>

namespace tovak::brakken::logic {

namespace {

// "Several objects in one position", in the program's code page.
const char* const kSeveralInOnePosition = "\xc2 \xee\xe4\xed\xee\xe9 \xef\xee\xe7\xe8\xf6\xe8\xe8 "
                                          "\xed\xe5\xf1\xea\xee\xeb\xfc\xea\xee \xee\xe1\xfa\xe5\xea\xf2\xee\xe2";

} // namespace

Game::Game(boost::shared_ptr<LevelFiles> files)
    : m_shown_lives(game_settings().num_lifes), m_files(std::move(files)),
      m_reserved(std::numeric_limits<float>::infinity()), m_held_items(&m_objs_data)
{
    // Seeded from the clock, so that games do not all start with the same random sequence.
    Engine::SeedRuntimeRand(
        Engine::RuntimeRandClockSeed(static_cast<uint32_t>(platform::GetClock().PerformanceCounter())));
}

// Only the creator's address is kept, so it has to live until init() without arguments has run.
Game::Game(GameCreator& creator, boost::shared_ptr<LevelFiles> files) : Game(std::move(files)) { m_creator = &creator; }

Game::~Game() = default;

void Game::take_callbacks(GameCreator& creator)
{
    m_obj_added = creator.obj_added_callback();
    m_obj_query = creator.obj_query_callback();
    m_obj_removed = creator.obj_removed_callback();
    m_game_action = creator.game_action_callback();
    m_mouse_point = creator.mouse_point_callback();
    m_obj_shape = creator.obj_shape_callback();
    m_dyn_obj_reader = creator.dyn_obj_reader_callback();
    m_presentation_reader = creator.presentation_reader_callback();
    m_static_obj_reader = creator.static_obj_reader_callback();
}

void Game::init()
{
    if (!m_creator)
        throw std::logic_error("Game::init: the game was made without a creator");
    init(*m_creator);
}

void Game::load_level(GameCreator& creator)
{
    // Stays off until init has finished, so an update in between does nothing.
    m_active = false;
    // The marking is handed this game when it loads, and the game's read functions go through
    // these callbacks, so they must be set first.
    take_callbacks(creator);
    m_objs_data = creator.objs_data();
    m_level_marking.load_level(*this, creator.level_name(), true);
}

void Game::init(GameCreator& creator)
{
    load_level(creator);
    m_mission = creator.make_mission();
    if (m_mission)
        m_mission->m_game = this;
    const PlayHistory history = creator.play_history();
    // Items and lives are set before the objects are created, so a listener to action_objs_ready
    // finds them in place.
    m_held_items.set_items(history.m_items);
    m_lives = history.m_lives;
    create_level_objs();
    m_tip_readiness = 1.0f;
    m_active = true;
}

void Game::reset()
{
    m_time = 0.0f;
    m_reserved = std::numeric_limits<float>::infinity();
    m_shown_lives = game_settings().num_lifes;
    m_points = 0;
    // Mission and callbacks go, but the objects stay in m_objs until create_level_objs replaces
    // them. Play needs a new init, which also takes the callbacks again.
    m_mission.reset();
    m_obj_added.clear();
    m_obj_removed.clear();
    m_game_action.clear();
    m_active = false;
    m_lose_life_screen = false;
    m_bad_click_error = 0.0f;
    m_cursor = 0;
    m_tip_readiness = 1.0f;
}

void Game::create_level_objs()
{
    m_hash_rangers.clear();
    m_windows.clear();
    for (const LayoutWindow& window : m_level_marking.m_windows) {
        m_windows.emplace_back(math::Point2<float>(static_cast<float>(window.x), static_cast<float>(window.y)),
            math::Vector2<float>(static_cast<float>(window.width), static_cast<float>(window.height)));
    }
    m_planes.clear();
    const float screen_width = static_cast<float>(game_settings().screen_width);
    const float screen_height = static_cast<float>(game_settings().screen_height);
    for (const LayoutPlane& plane : m_level_marking.m_planes) {
        const float width = static_cast<float>(plane.width);
        const float height = static_cast<float>(plane.height);
        // Centres the plane on the screen: one 1600 wide on a screen of 800 starts at x = (800 -
        // 1600) * 0.5 = -400.
        m_planes.push_back(boost::make_shared<Plane>(
            math::Point2<float>((screen_width - width) * 0.5f, (screen_height - height) * 0.5f),
            math::Vector2<float>(width, height)));
    }
    // Released without detaching or reporting, as a new level start does; what was marked for
    // removal went with them.
    m_objs.clear();
    m_removal.clear();
    for (const DynObjPlacement& record : m_level_marking.m_objs)
        create_dyn_obj(*this, record);
    // Random objects and their tasks list are drawn in play mode only; the objects the level file
    // places itself exist by now in either case.
    if (m_marking_mode == kMarkingPlay) {
        AutoMarkingResult marking = m_level_marking.auto_marking(*this);
        m_tasks_list = marking.tasks_list;
        // Checked before the first of them is created, so a clash throws with none of these
        // placements made.
        check_positions(marking.placements);
        for (const ObjPlacement& placement : marking.placements)
            create_material_obj(*this, placement);
    }
    // Dynamic objects start out active, so the target of the closing action is switched off here;
    // update switches it on when no shown task is left.
    if (m_tasks_list && m_tasks_list->necessary_action().pending()) {
        if (boost::shared_ptr<DynamicObj> target = find_dyn_obj(m_tasks_list->necessary_action().dyn_obj_id).lock())
            target->set_task_target(false);
    }
    // Posted last, so a listener finds the objects and the tasks list complete.
    post_action(action_objs_ready, boost::make_shared<GameActionData>());
}

void Game::check_positions(const std::vector<ObjPlacement>& placements) const
{
    for (size_t i = 0; i < placements.size(); ++i) {
        // Starting after i compares each pair once and no placement with itself.
        for (size_t j = i + 1; j < placements.size(); ++j) {
            if (placements[i].m_presentation == placements[j].m_presentation)
                throw_level_error("tovak::brakken::logic::Game::create_level_objs", kSeveralInOnePosition,
                    m_level_marking.places_file_path());
        }
    }
}

void Game::set_marking_mode(int32_t mode)
{
    // A change of mode rebuilds every object, so setting the present mode again must not restart
    // the level.
    if (mode == m_marking_mode)
        return;
    m_marking_mode = mode;
    create_level_objs();
}

void Game::update(float dt)
{
    if (!m_active || m_pause > 0)
        return;
    ProfileTimeMeasure scope("Game::update()");
    // Objects ask for their cursor anew in each pass; without this, the last one would stay after
    // the mouse has left the object.
    m_cursor = 0;
    m_time += dt;
    if (m_tasks_list) {
        const NecessaryAction& action = m_tasks_list->necessary_action();
        // Comes before the objects' pass, so a target switched on here can already set its cursor
        // in this update.
        if (m_tasks_list->shown_tasks().empty() && action.pending()) {
            // An object being unlocked stays inactive until its opening ends, or it could be
            // clicked on meanwhile and announced as the target again.
            boost::shared_ptr<DynamicObj> target = find_dyn_obj(action.dyn_obj_id).lock();
            if (target && !target->unlocking())
                target->set_task_target(true);
        }
    }
    // By index: an object may add objects during the pass.
    for (size_t i = 0; i < m_objs.size(); ++i) {
        // A copy, not a reference: an added object may make the vector move its entries, and the
        // copy keeps this object alive until its update returns.
        const boost::shared_ptr<Obj> obj = m_objs[i];
        obj->update(dt);
    }
    if (m_mission)
        m_mission->check();
    // After the mission check, which still sees the marked objects, and before the refresh, which
    // must not take them in again.
    remove_marked_objs();
    m_hash_rangers.refresh(m_objs);
    // Falls with time and stops at zero: at speed 0.5 and dt 0.1, an error of 0.03 would become
    // -0.02 and is set to 0.
    m_bad_click_error -= game_settings().error_fall_speed * dt;
    if (m_bad_click_error < 0.0f)
        m_bad_click_error = 0.0f;
}

void Game::add_obj(const boost::shared_ptr<Obj>& obj)
{
    // Listed before it is reported and attached, so that find_obj, on which DynamicObj::self
    // relies, already finds it.
    m_objs.push_back(obj);
    notify_obj_added(obj);
}

void Game::notify_obj_added(const boost::shared_ptr<Obj>& obj)
{
    // The callback runs before attach and cannot count on anything attach sets up.
    m_obj_added(obj);
    obj->attach(*this);
}

void Game::remove_marked_objs()
{
    if (m_removal.empty())
        return;
    // Marks made by the callbacks wait for the next pass.
    std::set<const Obj*> removal;
    removal.swap(m_removal);
    // Each object is reported while it is still in the list, then taken out.
    for (size_t i = 0; i < m_objs.size();) {
        if (removal.count(m_objs[i].get()) == 0) {
            ++i;
            continue;
        }
        // This copy keeps the object alive through detach, the callback and the erase, and gives
        // the search below something to compare with.
        const boost::shared_ptr<Obj> obj = m_objs[i];
        m_hash_rangers.forget(obj.get());
        obj->detach();
        m_obj_removed(obj);
        // The callback may have changed the list.
        if (i >= m_objs.size() || m_objs[i] != obj) {
            const auto found = std::find(m_objs.begin(), m_objs.end(), obj);
            // The callback has already taken it out. The index stays, as another object may now
            // stand there.
            if (found == m_objs.end())
                continue;
            i = static_cast<size_t>(found - m_objs.begin());
        }
        // The next object moves into this index, so it is not advanced.
        m_objs.erase(m_objs.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void Game::post_action(const boost::shared_ptr<GameAction>& action) { m_game_action(action); }

void Game::post_action(int32_t kind, const boost::shared_ptr<GameActionData>& payload)
{
    post_action(boost::make_shared<GameAction>(kind, payload));
}

math::Point2<float> Game::mouse_point() const { return m_mouse_point(); }

math::Point2<float> Game::field_position(const Presentation& presentation) const
{
    return field_position(presentation.m_window, presentation.m_plane, presentation.m_point);
}

math::Point2<float> Game::field_position(int32_t window, int32_t plane, const math::Point2<float>& at) const
{
    // Converts from plane to window, then from window to field. A negative number skips its step,
    // as does a window number past the end; with -1 for both, the point comes back unchanged.
    math::Point2<float> point = at;
    if (plane >= 0) {
        if (const Plane* found = m_planes.at(static_cast<uint32_t>(plane)))
            point = found->to_window(point);
    }
    if (window >= 0 && static_cast<size_t>(window) < m_windows.size())
        point = m_windows[static_cast<size_t>(window)].to_field(point);
    return point;
}

boost::shared_ptr<Shape> Game::obj_shape(const MaterialObj& obj) const { return m_obj_shape(&obj); }

std::string Game::read_presentation(const std::string& obj_name, const std::string& file, const std::string& path)
{
    return m_presentation_reader(obj_name, file, path);
}

std::string Game::read_obj_description(const std::string& file, const std::string& path)
{
    return m_dyn_obj_reader(file, path);
}

std::vector<MaterialObj*> Game::use_tip()
{
    // An exact comparison works because restore_tip cuts any larger sum to exactly 1.
    if (m_tip_readiness != 1.0f)
        return {};
    // Marked objects go first, or a tip could point at one about to vanish. The pointers returned
    // do not own their objects and are good only while those stay in the game.
    remove_marked_objs();
    if (!m_tasks_list)
        return {};
    std::vector<MaterialObj*> objs = m_tasks_list->task_objs(m_objs);
    if (objs.empty())
        return objs;
    // Spent only when there is something to show; the returns above leave the tip ready.
    m_tip_readiness = 0.0f;
    post_action(action_tip_used);
    return objs;
}

void Game::restore_tip(float step)
{
    // Steps of 0.3 give 0.3, 0.6, 0.9 and then 1.2, which is cut to 1.
    m_tip_readiness += step;
    if (m_tip_readiness > 1.0f)
        m_tip_readiness = 1.0f;
}

boost::shared_ptr<Obj> Game::find_obj(const Obj* obj) const
{
    // Turns a bare address into the owning pointer by comparing addresses; obj itself is not
    // accessed.
    for (const boost::shared_ptr<Obj>& entry : m_objs) {
        if (entry.get() == obj)
            return entry;
    }
    return {};
}

boost::weak_ptr<DynamicObj> Game::find_dyn_obj(const std::string& id) const
{
    for (const boost::shared_ptr<Obj>& entry : m_objs) {
        const auto* dyn = dynamic_cast<const DynamicObj*>(entry.get());
        // The dynamic_cast has proved the type, so a static cast is enough. If two objects share
        // an id, the first in the list wins.
        if (dyn && dyn->m_id == id)
            return boost::static_pointer_cast<DynamicObj>(entry);
    }
    return {};
}

boost::weak_ptr<DynamicObj> Game::dyn_obj(size_t n) const
{
    for (const boost::shared_ptr<Obj>& entry : m_objs) {
        if (dynamic_cast<const DynamicObj*>(entry.get()) != nullptr) {
            // Counts dynamic objects only: in a list of plain, dynamic, plain, dynamic, n = 1
            // means the fourth entry.
            if (n == 0)
                return boost::static_pointer_cast<DynamicObj>(entry);
            --n;
        }
    }
    return {};
}

bool Game::is_in_view(const MaterialObj& obj) const
{
    // With no separate window open, everything is in view; otherwise only the object shown there
    // and those it carries. A shown object that no longer exists counts as no window.
    boost::shared_ptr<DynamicObj> open = m_dyn_obj_in_separate_window.lock();
    if (!open || &obj == open.get())
        return true;
    return obj.m_carrier.lock() == open;
}

void Game::open_separate_window(const boost::weak_ptr<DynamicObj>& obj)
{
    if (play_mode() == PlayParams::search_differences)
        error_log << "EXPECT: level_marking().play_params().play_mode() != search_differences" << std::endl;
    // Only one object can have the window. Stepping the shown one makes it leave, and its
    // next_state calls close_separate_window, which clears the pointer before the new object is
    // stored. The check below only logs when that did not happen.
    if (boost::shared_ptr<DynamicObj> shown = m_dyn_obj_in_separate_window.lock())
        shown->next_state();
    if (!m_dyn_obj_in_separate_window.expired())
        error_log << "EXPECT: m_dyn_obj_in_separate_window.expired()" << std::endl;
    m_dyn_obj_in_separate_window = obj;
}

void Game::close_separate_window(const DynamicObj* obj)
{
    // An object may close only its own window; a call from another is logged and the window stays
    // open.
    if (m_dyn_obj_in_separate_window.lock().get() != obj) {
        error_log << "EXPECT: m_dyn_obj_in_separate_window.lock().get() == obj" << std::endl;
        return;
    }
    m_dyn_obj_in_separate_window.reset();
}

void Game::scroll_planes(float dx) { m_planes.scroll(dx, static_cast<float>(game_settings().screen_width)); }

} // namespace tovak::brakken::logic
