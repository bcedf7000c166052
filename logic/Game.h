#pragma once
// One running hidden-object scene without any presentation: the level's windows, planes and
// objects, the index of clickable objects, the layout loaded from the level file, the tasks list,
// the mission, the player's held items and lives, the bad-click error and the tip readiness. The
// game field starts it through a game creator, updates it every frame and hands it the clicks.
#include "logic/GameCreator.h"
#include "logic/HeldItems.h"
#include "logic/LevelMarking.h"
#include "logic/ObjsDataManager.h"
#include "logic/ObjsHashRangers.h"
#include "logic/Planes.h"
#include "logic/Windows.h"

#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace tovak::io {
class IStream;
class OStream;
} // namespace tovak::io

namespace tovak::brakken::logic {

class DynamicObj;
class GameActionData;
struct GameBody;
class LevelFiles;
class MaterialObj;
class Mission;
class Obj;
class TasksList;

class Game {
public:
    // Seeds the run-time generator from the low 32 bits of the performance counter, so that each
    // game draws its own filling. Level files are read through `files`.
    explicit Game(boost::shared_ptr<LevelFiles> files);
    // The same, remembering the creator that init() without one starts with.
    Game(GameCreator& creator, boost::shared_ptr<LevelFiles> files);
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // Starts a new game: asks the creator for its callbacks (slots 2-7, 9, 8, 10), the catalogue
    // (11) and the level's name (13), loads the level, then takes a mission (1) and the play
    // history (12) and builds the level's objects. Raises LevelLoadError, leaving the game
    // inactive.
    void init(GameCreator& creator);
    void init();
    // Restores a saved game in place of a new one: the same callbacks, catalogue and level, then
    // the body (read); neither a mission nor the play history is asked for. False, with the game
    // inactive and nothing attached or posted, when the body is damaged.
    bool init(GameCreator& creator, io::IStream& stream);

    // The body of the running game, after removing the objects taken.
    void write(io::OStream& stream);
    // Reads a body and checks it before anything is taken: a stream failure or a body that would
    // make the game read out of range fails the stream (raising when its mask says so) and changes
    // nothing. Otherwise the objects are reported and attached, and kind 1 (when the lose-life
    // screen was due) and kind 5 are posted.
    bool read(io::IStream& stream);
    // Back to idle: the clock, the shown lives, the mission, three callbacks, the error, the
    // cursor and the tip. Objects, layout, tasks, items and lives stay until the next init.
    void reset();
    // One frame of dt seconds; nothing while inactive or paused.
    void update(float dt);

    void pause() { ++m_pause; }
    // Below 0 counts as not paused.
    void resume() { --m_pause; }
    bool is_paused() const { return m_pause > 0; }
    bool is_active() const { return m_active; }

    // The marking modes: in play the level is filled anew and gets a tasks list; in the editor's
    // mode every place stands as the level file marks it.
    static constexpr int32_t kMarkingPlay = 0;
    static constexpr int32_t kMarkingEdit = 1;

    // (Re)builds windows, planes and objects for the marking mode. Raises LevelLoadError when two
    // filled objects share one position.
    void create_level_objs();
    void set_marking_mode(int32_t mode);
    int32_t marking_mode() const { return m_marking_mode; }

    // Appends, reports to the field, attaches.
    void add_obj(const boost::shared_ptr<Obj>& obj);
    void notify_obj_added(const boost::shared_ptr<Obj>& obj);
    // Removes the objects taken since the last removal: detached, reported, dropped.
    void remove_marked_objs();

    void post_action(const boost::shared_ptr<GameAction>& action);
    void post_action(int32_t kind, const boost::shared_ptr<GameActionData>& payload = {});
    math::Point2<float> mouse_point() const;
    // Where a presentation lies on the field: its plane-local point moved by its plane's and then
    // its window's position. A plane or window index the layout lacks moves it by nothing.
    math::Point2<float> field_position(const Presentation& presentation) const;
    // The same for a point on a plane of a window, as a presentation places it.
    math::Point2<float> field_position(int32_t window, int32_t plane, const math::Point2<float>& point) const;
    boost::shared_ptr<Shape> obj_shape(const MaterialObj& obj) const;
    std::string read_presentation(const std::string& obj_name, const std::string& file, const std::string& path);
    std::string read_obj_description(const std::string& file, const std::string& path);

    // With the tip ready (readiness exactly 1): the objects an open task asks for, readiness 0
    // and kind 14; nothing changes when no object answers.
    std::vector<MaterialObj*> use_tip();
    // Readiness += step, at most 1.
    void restore_tip(float step);
    float tip_readiness() const { return m_tip_readiness; }

    void set_cursor(int32_t kind) { m_cursor = kind; }
    int32_t cursor() const { return m_cursor; }

    boost::shared_ptr<Obj> find_obj(const Obj* obj) const;
    boost::weak_ptr<DynamicObj> find_dyn_obj(const std::string& id) const;
    boost::weak_ptr<DynamicObj> dyn_obj(size_t n) const;
    // True unless a dynamic object is open in its separate window and the object is neither it
    // nor carried by it.
    bool is_in_view(const MaterialObj& obj) const;
    void open_separate_window(const boost::weak_ptr<DynamicObj>& obj);
    void close_separate_window(const DynamicObj* obj);
    boost::weak_ptr<DynamicObj> dyn_obj_in_separate_window() const { return m_dyn_obj_in_separate_window; }
    void scroll_planes(float dx);

    // Resolves the click at the mouse point by play mode; an unused click is a bad click.
    void on_click();
    // Posts kind 8; the object leaves at the next update.
    void take_obj(MaterialObj* obj);
    // One life less and kind 6, unless none is left.
    void lose_life();

    const ObjsDataManager& objs_data() const { return m_objs_data; }
    LevelMarking& level_marking() { return m_level_marking; }
    const LevelMarking& level_marking() const { return m_level_marking; }
    const PlayParams& play_params() const { return m_level_marking.m_play_params; }
    int32_t play_mode() const { return m_level_marking.m_play_params.play_mode(); }
    LevelFiles& level_files() { return *m_files; }
    const GameCreator::ObjReaderCallback& dyn_obj_reader() const { return m_dyn_obj_reader; }
    const GameCreator::PresentationReaderCallback& presentation_reader() const { return m_presentation_reader; }
    const std::vector<boost::shared_ptr<Obj>>& objs() const { return m_objs; }
    const Windows& windows() const { return m_windows; }
    const Planes& planes() const { return m_planes; }
    const ObjsHashRangers& objs_hash_rangers() const { return m_hash_rangers; }
    HeldItems& held_items() { return m_held_items; }
    const HeldItems& held_items() const { return m_held_items; }
    const boost::shared_ptr<TasksList>& tasks_list() const { return m_tasks_list; }
    // Replaces the tasks list the level was filled with (the editor's and the tests' own lists).
    void set_tasks_list(const boost::shared_ptr<TasksList>& tasks) { m_tasks_list = tasks; }
    const boost::shared_ptr<Mission>& mission() const { return m_mission; }
    int32_t lives() const { return m_lives; }
    float game_time() const { return m_time; }
    float bad_click_error() const { return m_bad_click_error; }
    boost::weak_ptr<MaterialObj> selected() const { return m_selected; }

    int32_t m_shown_lives;
    int32_t m_points = 0;

private:
    void take_callbacks(GameCreator& creator);
    // The callbacks, the catalogue and the level's layout, for a new or a restored game.
    void load_level(GameCreator& creator);
    // Takes a checked body and attaches its objects.
    void restore(GameBody& body);
    // Raises LevelLoadError naming the placement file when two placements share a presentation.
    void check_positions(const std::vector<ObjPlacement>& placements) const;
    bool is_item(const MaterialObj& obj) const;
    // The ordinary, pairs and differences resolutions: whether the click was used.
    bool ordinary_click(const math::Point2<float>& point);
    bool pairs_click(const math::Point2<float>& point);
    bool differences_click(const math::Point2<float>& point);
    // The first object of the list in window `window` with that plane and point.
    MaterialObj* obj_at_place(int32_t window, int32_t plane, const math::Point2<float>& point) const;
    void bad_click();

    GameCreator* m_creator = nullptr; // only for init() without a creator
    boost::shared_ptr<LevelFiles> m_files;
    int32_t m_pause = 0;
    bool m_active = false;
    float m_time = 0.0f;
    float m_reserved;
    bool m_lose_life_screen = false;
    boost::shared_ptr<Mission> m_mission;
    GameCreator::ObjCallback m_obj_added;
    GameCreator::ObjQueryCallback m_obj_query;
    GameCreator::ObjCallback m_obj_removed;
    GameCreator::GameActionCallback m_game_action;
    GameCreator::MousePointCallback m_mouse_point;
    GameCreator::ObjShapeCallback m_obj_shape;
    GameCreator::PresentationReaderCallback m_presentation_reader;
    GameCreator::ObjReaderCallback m_dyn_obj_reader;
    GameCreator::ObjReaderCallback m_static_obj_reader;
    Windows m_windows;
    Planes m_planes;
    std::vector<boost::shared_ptr<Obj>> m_objs;
    ObjsHashRangers m_hash_rangers;
    LevelMarking m_level_marking;
    int32_t m_marking_mode = kMarkingPlay;
    HeldItems m_held_items;
    float m_tip_readiness = 1.0f;
    int32_t m_lives = 0;
    std::set<const Obj*> m_removal;
    boost::shared_ptr<TasksList> m_tasks_list;
    ObjsDataManager m_objs_data;
    boost::weak_ptr<MaterialObj> m_selected; // the pairs selection
    float m_bad_click_error = 0.0f;
    int32_t m_cursor = 0;
    boost::weak_ptr<DynamicObj> m_dyn_obj_in_separate_window;
};

} // namespace tovak::brakken::logic
