// The running game's index of clickable objects: objs_at at random points over 200, 1,000 and
// 5,000 objects of 20 to 128 units on one 800 x 600 plane, beside a scan of the same ranges in a
// contiguous array with the same candidate tests; and one Game::update of 2,000 objects of which
// 200 lamps ask for their cursor, beside the same update with no lamp. The contenders take
// turns within each repetition.
#include "RunWithRatios.h"
#include "engine/toolbox/RuntimeRandom.h"
#include "logic/Game.h"
#include "logic/GameCreator.h"
#include "logic/GameSettings.h"
#include "logic/LevelFiles.h"
#include "logic/Mission.h"
#include "logic/ObjsHashRangers.h"
#include "logic/StaticObj.h"
#include "logic/StaticObjData.h"

#include <algorithm>
#include <boost/make_shared.hpp>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace tovak::brakken::logic;
using Point = tovak::math::Point2<float>;

// A level of one window and one plane, play mode "none".
class MemoryLevel : public LevelFiles {
public:
    bool load_document(const std::string&, LevelDocument& document, std::string&) override
    {
        // Any path gives the same document and success, while the two methods below report every
        // other file as absent, so a scene needs nothing on disk.
        document.set("level/play_params/@play_mode", "none");
        document.set("level/window0/@position", "0;0");
        document.set("level/window0/@dimensions", "800;600");
        document.set("level/plane0/@dimensions", "800;600");
        return true;
    }
    bool exists(const std::string&) override { return false; }
    bool read_bytes(const std::string&, std::string&) override { return false; }
};

// The box the object was made with; the hit test is "inside it".
class BoxShape : public Shape {
public:
    explicit BoxShape(const FieldRect& box) : m_box(box) { }
    bool is_ready() const override { return true; }
    FieldRect drawn_rect() const override { return m_box; }
    FieldRect visible_box() const override { return m_box; }
    bool hit_test(const Point& p) const override
    {
        // Left and top edges count as inside, right and bottom ones do not, so two boxes that
        // share an edge never both claim a point on it. A box from 80 to 120 takes x = 80 and
        // refuses x = 120.
        return p.x >= m_box.left && p.x < m_box.right && p.y >= m_box.top && p.y < m_box.bottom;
    }
    Point image_to_field(const Point& p) const override { return p; }
    void reset_presentation() override { }

private:
    FieldRect m_box;
};

class BenchCreator : public GameCreator {
public:
    boost::shared_ptr<Mission> make_mission() override { return boost::make_shared<Mission>(); }
    ObjCallback obj_added_callback() override
    {
        return [](boost::weak_ptr<Obj>) {};
    }
    ObjQueryCallback obj_query_callback() override { return {}; }
    ObjCallback obj_removed_callback() override
    {
        return [](boost::weak_ptr<Obj>) {};
    }
    GameActionCallback game_action_callback() override
    {
        return [](boost::shared_ptr<GameAction>) {};
    }
    MousePointCallback mouse_point_callback() override
    {
        // The callback keeps a pointer to this creator, so the creator must stay at its address
        // for as long as the game may ask for the mouse.
        return [this] { return m_mouse; };
    }
    ObjShapeCallback obj_shape_callback() override
    {
        return [](const MaterialObj* obj) -> boost::shared_ptr<Shape> {
            // The shape is a snapshot: the box is worked out from the presentation's centre and
            // size at the time of the call and does not follow later changes. A centre of (100,
            // 100) with a size of 40 x 20 gives 80, 90, 120, 110.
            const Presentation& p = obj->m_presentation;
            const float w = p.m_params.m_size.width * 0.5f;
            const float h = p.m_params.m_size.height * 0.5f;
            return boost::make_shared<BoxShape>(
                FieldRect{p.m_point.x - w, p.m_point.y - h, p.m_point.x + w, p.m_point.y + h});
        };
    }
    PresentationReaderCallback presentation_reader_callback() override { return {}; }
    // The level file describes no object of its own.
    ObjReaderCallback dyn_obj_reader_callback() override
    {
        return [](const std::string&, const std::string&) { return std::string(); };
    }
    ObjReaderCallback static_obj_reader_callback() override { return {}; }
    ObjsDataManager objs_data() override { return m_objects; }
    PlayHistory play_history() override { return {0, 3, {}}; }
    std::string level_name() override { return "bench"; }

    ObjsDataManager m_objects;
    // The centre of the 800 x 600 plane; nothing here moves it, so each update sees the same
    // cursor.
    Point m_mouse{400.0f, 300.0f};
};

// Enters a look and an object under one name. A lamp differs from a plain thing only by having a
// light source in its look.
void catalogue(ObjsDataManager& objects, const std::string& name, bool lamp)
{
    auto look = boost::make_shared<PresentationData>();
    look->m_file_name = name;
    if (lamp)
        look->m_light_source = boost::make_shared<PresentationData::LightSource>();
    objects.data().presentations[name] = look;
    auto data = boost::make_shared<StaticObjData>();
    data->set(name, name);
    objects.data().objects[name] = data;
}

// A game of `count` objects, the first `lamps` of them light sources, indexed.
struct Scene {
    // Declared before the game so that it is built first and destroyed last, since the mouse
    // callback handed out by the creator points back into it.
    BenchCreator creator;
    Game game{boost::make_shared<MemoryLevel>()};

    Scene(int count, int lamps)
    {
        // Both names are entered before init, so the catalogue is complete whenever the game asks
        // the creator for it.
        catalogue(creator.m_objects, "thing", false);
        catalogue(creator.m_objects, "lamp", true);
        try {
            game.init(creator);
        } catch (const std::exception& failure) {
            // The reason is printed here and the same exception passed on, so no half-built scene
            // is ever kept.
            std::fprintf(stderr, "game_bench: %s\n", failure.what());
            throw;
        }
        // The fixed seed gives the same layout in every run. Scenes with equal counts have their
        // objects at the same places with the same sizes and levels, whatever the number of lamps.
        std::mt19937 random(12345);
        std::uniform_real_distribution<float> x(0.0f, 800.0f), y(0.0f, 600.0f), size(20.0f, 128.0f);
        std::uniform_int_distribution<int> level(0, 1000);
        for (int i = 0; i < count; ++i) {
            auto obj = boost::make_shared<StaticObj>();
            obj->set_name(i < lamps ? "lamp" : "thing");
            Presentation presentation(0, 0, {x(random), y(random)}, level(random), true);
            presentation.m_params.m_size = {size(random), size(random)};
            // Set before the object is added, because the shape callback reads the centre and size
            // from it.
            obj->set_presentation(presentation);
            game.add_obj(obj);
        }
        // An update with no time passing, made here so that what the first update after adding the
        // objects has to do stays out of the timings.
        game.update(0.0f);
    }
};

std::vector<Point> RandomPoints()
{
    std::mt19937 random(777);
    std::uniform_real_distribution<float> x(0.0f, 800.0f), y(0.0f, 600.0f);
    // A power of two, so that the callers can wrap their counters with & 1023; change both
    // together.
    std::vector<Point> points(1024);
    for (Point& p : points)
        p = {x(random), y(random)};
    return points;
}

Scene& SceneOf(int count, int lamps)
{
    // Scenes are built once per pair of counts and kept until the program ends, so repeated runs
    // of a case do not pay for building. The returned reference stays good when other scenes are
    // added, as each scene has its own allocation.
    static std::map<std::pair<int, int>, std::unique_ptr<Scene>> scenes;
    auto& scene = scenes[{count, lamps}];
    if (!scene)
        scene = std::make_unique<Scene>(count, lamps);
    return *scene;
}

// The same search over every range of a contiguous array: the strict overlap, then the same
// candidate tests, the same pruning of near objects and the same order.
struct ScanEntry {
    tovak::hashranger::Range<float> range;
    IndexedObj indexed;
};

std::vector<boost::weak_ptr<MaterialObj>> Scan(
    const std::vector<ScanEntry>& entries, const Game& game, const Point& p, float side)
{
    // A square centred on the point: for p = (100, 50) and a side of 10 it runs from (95, 45) to
    // (105, 55).
    const float x0 = p.x - side * 0.5f, y0 = p.y - side * 0.5f, x1 = x0 + side, y1 = y0 + side;
    const IndexedObj* best = nullptr;
    std::vector<const IndexedObj*> near;
    auto level = [](const IndexedObj* indexed) { return indexed->obj->m_presentation->m_level; };
    for (const ScanEntry& entry : entries) {
        const auto& r = entry.range;
        if (!(r.x0 < x1 && r.x1 > x0 && r.y0 < y1 && r.y1 > y0))
            continue;
        const MaterialObj* obj = entry.indexed.obj;
        if (!obj->m_presentation->m_shown)
            continue;
        const Shape& shape = *entry.indexed.shape;
        // Of the objects under the point itself only the highest is kept, and the first one met
        // wins a tie: levels 3, 7, 7 leave the second. The others are dropped altogether and do
        // not fall back to the near ones.
        if (shape.hit_test(p)) {
            if (!best || obj->m_presentation->m_level > level(best))
                best = &entry.indexed;
            continue;
        }
        bool is_near = shape.hit_test({x0, y0}) || shape.hit_test({x1, y1}) || shape.hit_test({x0, y1})
            || shape.hit_test({x1, y0});
        const FieldRect v = shape.visible_box();
        // The catalogue is looked up only when all four corners missed and the boxes still
        // overlap, for instance when an object's edge crosses the square between two corners.
        if (!is_near && v.left < x1 && v.right > x0 && v.top < y1 && v.bottom > y0) {
            const boost::shared_ptr<PresentationData> look = game.objs_data().presentation(obj->presentation_name());
            is_near = look && look->m_take_by_box;
        }
        if (is_near)
            near.push_back(&entry.indexed);
    }
    std::vector<const IndexedObj*> found;
    if (best) {
        for (size_t n = 0; n < near.size();) {
            // The last entry fills the gap and n stays put, so the moved entry is tested next.
            // With best at level 5, near levels 3, 8, 4 become 4, 8 and then 8. An equal level is
            // kept.
            if (level(near[n]) < level(best)) {
                near[n] = near.back();
                near.pop_back();
            } else {
                ++n;
            }
        }
        found.push_back(best);
    }
    found.insert(found.end(), near.begin(), near.end());
    std::vector<size_t> order(found.size());
    for (size_t n = 0; n < order.size(); ++n)
        order[n] = n;
    std::sort(order.begin(), order.end(), [&found, &level](size_t a, size_t b) {
        const int32_t la = level(found[a]), lb = level(found[b]);
        // Higher levels come first, and within a level the later index does. As best sits at index
        // 0, it follows near objects of its own level. Indices are distinct, so the order is fully
        // determined although std::sort is not stable.
        return la != lb ? la > lb : a > b;
    });
    std::vector<boost::weak_ptr<MaterialObj>> result;
    for (size_t n : order)
        result.push_back(found[n]->weak);
    return result;
}

// objs_at beside the scan, at the same points in turn.
void BM_ObjsAt(benchmark::State& state)
{
    Scene& scene = SceneOf(static_cast<int>(state.range(0)), 0);
    std::vector<ScanEntry> entries;
    for (const auto& item : scene.game.objs()) {
        auto obj = boost::static_pointer_cast<MaterialObj>(item);
        const FieldRect box = obj->plane_box();
        // The range is copied into the entry, but the object and shape are plain pointers, which
        // hold only while the game keeps its objects.
        entries.push_back({{box.left, box.top, box.right, box.bottom}, IndexedObj{obj, obj.get(), obj->m_shape.get()}});
    }
    const std::vector<Point> points = RandomPoints();
    const float side = game_settings().objs_box_search_size;
    size_t ours = 0, scan = 0;
    Bench::Contest(state,
        {{"ours",
             [&] {
                 // Each contender counts its own calls, so both walk the same points in the same
                 // order however the turns fall.
                 benchmark::DoNotOptimize(scene.game.objs_hash_rangers().objs_at(scene.game, points[ours++ & 1023]));
             }},
            {"scan", [&] { benchmark::DoNotOptimize(Scan(entries, scene.game, points[scan++ & 1023], side)); }}},
        // The scan at least 4 times slower at 5000 objects.
        state.range(0) == 5000 ? std::vector<Bench::Goal>{{"scan", 0.25}} : std::vector<Bench::Goal>{});
}

// One update of 2000 objects of which 200 lamps ask for their cursor, beside the same update
// with no lamp (goal: under 2 ms).
void BM_Update(benchmark::State& state)
{
    // Both scenes share one layout, so the gap between the two timings comes from the lamps.
    Scene& lit = SceneOf(2000, 200);
    Scene& plain = SceneOf(2000, 0);
    Bench::Contest(state,
        {{"ours", [&] { lit.game.update(0.033f); }}, {"no_lamps", [&] { plain.game.update(0.033f); }}}, {{"", 2000.0}});
}

BENCHMARK(BM_ObjsAt)->ArgName("objects")->Arg(200)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Update)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) { return Bench::RunWithRatios(argc, argv); }
