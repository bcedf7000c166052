// The object drawing of a running game, each case beside its yardstick in the same run, the sides
// taking turns inside every iteration (each iteration in a different order):
//  - the object layer: the sample level's objects, filled up to about a hundred with the sample
//    catalogue's pictures, and a shadow under each (every fourth one scaled), drawn through their
//    renderers' drawers onto the display layer's 800 x 600 screen, beside a memcpy of the same
//    rectangles; allocations made while drawing are counted;
//  - building: the drawer's find_cache of a 1600 x 600 background and of 256 x 256 pictures with
//    colour changes, a rotation and a trapezoid, beside the literal pipeline (the adjustments
//    worked out column by column, pixel by pixel, the warp's triangles clipped and averaged pixel
//    by pixel the plain way, each pixel's polygon a fresh linked list) on the same pictures, with
//    the check that both give the same bits, and beside the same pipeline with the library's
//    reference drawing (its polygons arrays on the stack);
//  - the sample level's pictures built ahead of play, as the level-loading thread builds them.
#include "AllocationCounter.h"
#include "ColorPipelineReference.h"
#include "Core/ImageCache.h"
#include "Core/XmlLevelFiles.h"
#include "LiteralMappedTriangle.h"
#include "MappedTriangleReference.h"
#include "RunWithRatios.h"
#include "ScreenDisplay.h"
#include "TestGameCreator.h"
#include "engine/app/ImageFileSeam.h"
#include "engine/graphics/DDImage.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/MemoryImage.h"
#include "engine/toolbox/RuntimeRandom.h"
#include "gui/render/ColorPipeline.h"
#include "gui/render/FieldServices.h"
#include "gui/render/ImageWarp.h"
#include "gui/render/ObjDrawer.h"
#include "gui/render/ObjRenderer.h"
#include "library/ui/Config.h"
#include "logic/Game.h"
#include "logic/MaterialObj.h"
#include "logic/ObjCreation.h"
#include "logic/ObjPlacement.h"

#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <boost/make_shared.hpp>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace tovak::brakken;
using Engine::MemoryImage;

constexpr int kScreenWidth = 800, kScreenHeight = 600;
constexpr int kLayerObjects = 100;

// ---- The field ----------------------------------------------------------------------------

// The sample campaign's first level running headless, its catalogue and pictures read from the
// generated data folder, and the renderers' services over it.
class SampleField : public gui::FieldServices {
public:
    SampleField() : m_creator("data/logic/levels/chapter1/level1")
    {
        std::filesystem::current_path(std::filesystem::path(BRAKKEN_DATA_FOLDER).parent_path());
        tovak::ui::app_config().refresh_values();
        core::set_image_loader([this](const std::string& file, bool) -> core::SharedImage {
            for (const auto& [name, picture] : m_pictures) {
                if (file.size() > name.size() && file.compare(file.size() - name.size(), name.size(), name) == 0)
                    return picture;
            }
            std::string path = file;
            std::replace(path.begin(), path.end(), '\\', '/');
            Engine::LoadedImagePixels pixels;
            if (!Engine::LoadImageFile(path, true, pixels))
                return {};
            auto image = boost::make_shared<MemoryImage>();
            image->SetBits(pixels.Pixels(), pixels.mWidth, pixels.mHeight);
            return image;
        });
        m_creator.reader().reload(false);
        m_cache.set_objects(&m_creator.reader());
        m_game = std::make_unique<logic::Game>(m_creator, boost::make_shared<core::XmlLevelFiles>());
        Engine::SeedRuntimeRand(3);
        m_game->init();
    }

    logic::Game& game() override { return *m_game; }
    core::ImageCache& image_cache() override { return m_cache; }
    float game_time() const override { return m_game->game_time(); }
    void add_renderer(const boost::shared_ptr<gui::BasicRenderer>&) override { }
    boost::shared_ptr<gui::BasicRenderer> find_renderer(const gui::BasicRenderer*) const override { return {}; }
    void show_tip(const std::vector<logic::MaterialObj*>&) override { }
    bool acceleration_3d() const override { return false; }

    // A renderer for every object of the game.
    std::vector<boost::shared_ptr<gui::ObjRenderer>> renderers()
    {
        std::vector<boost::shared_ptr<gui::ObjRenderer>> made;
        for (const boost::shared_ptr<logic::Obj>& obj : m_game->objs()) {
            if (auto material = boost::dynamic_pointer_cast<logic::MaterialObj>(obj))
                made.push_back(boost::make_shared<gui::ObjRenderer>(this, material));
        }
        return made;
    }

    leveltest::TestGameCreator m_creator;
    core::ImageCache m_cache;
    // Pictures served from memory, by the end of the file name asked for.
    std::map<std::string, boost::shared_ptr<MemoryImage>> m_pictures;
    std::unique_ptr<logic::Game> m_game;
};

SampleField& Field()
{
    static SampleField* field = new SampleField;
    return *field;
}

// The parameters of a presentation drawn at its picture's size, anchored at its junction point,
// scaled and turned as asked.
logic::ObjDrawingParams FittedTo(const std::string& name, float scale = 1.0f, float angle = 0.0f)
{
    const core::SharedImage image = Field().image_cache().get_object_image(name);
    const auto data = Field().game().objs_data().presentation(name);
    logic::ObjDrawingParams params;
    params.m_size = {static_cast<float>(image->GetWidth()), static_cast<float>(image->GetHeight())};
    params.m_anchor = {data->m_junction_point.x / params.m_size.width, data->m_junction_point.y / params.m_size.height};
    params.m_corners = logic::default_corners(params.m_size, params.m_anchor);
    if (scale != 1.0f)
        params.set_scale(scale);
    if (angle != 0.0f)
        params.set_angle(angle);
    return params;
}

// ---- Allocations ----------------------------------------------------------------------------

// A contender's run that adds the allocations it makes to `count`, with the number of its runs.
struct Allocations {
    long count = 0, runs = 0;
    std::function<void()> Counted(std::function<void()> run)
    {
        return [this, run = std::move(run)] {
            const long before = gAllocations.load(std::memory_order_relaxed);
            run();
            count += gAllocations.load(std::memory_order_relaxed) - before;
            ++runs;
        };
    }
    double PerRun() const { return runs ? double(count) / double(runs) : 0.0; }
};

// ---- The object layer ---------------------------------------------------------------------

Engine::DDImage* Screen() { return ScreenDisplay().GetScreenImage(); }

void BM_ObjectLayer(benchmark::State& state)
{
    SampleField& field = Field();
    // The level's own objects, then sample objects on a grid until there are about a hundred.
    const char* const looks[] = {"teacup", "candlestick", "brass_key", "oil_lamp_lit", "teacup", "candlestick"};
    std::mt19937 random(11);
    for (int i = static_cast<int>(field.game().objs().size()); i < kLayerObjects; ++i) {
        logic::Presentation at(0, 0,
            {static_cast<float>(64 + random() % (kScreenWidth - 128)),
                static_cast<float>(128 + random() % (kScreenHeight - 136))},
            100 + i, true);
        const char* look = looks[i % 6];
        at.m_params = FittedTo(look);
        at.m_shadow_params.m_scale = i % 4 == 0 ? 1.5f : 1.0f;
        logic::create_material_obj(
            field.game(), logic::ObjPlacement(look, "round_shadow", {0.0f, 4.0f}, at, std::string(), {}, false));
    }
    for (const boost::shared_ptr<logic::Obj>& obj : field.game().objs()) {
        if (auto material = boost::dynamic_pointer_cast<logic::MaterialObj>(obj))
            material->set_shadow("round_shadow", {0.0f, 4.0f});
    }
    std::vector<boost::shared_ptr<gui::ObjRenderer>> renderers = field.renderers();
    Engine::DDImage* screen = Screen();
    // The screen stays locked for the whole run, as for one frame of the widget manager: what is
    // timed and counted is the drawing.
    screen->LockSurface();
    auto frame = [&] {
        Engine::Graphics g(screen);
        for (const auto& renderer : renderers)
            renderer->draw_shadow(g);
        for (const auto& renderer : renderers)
            renderer->draw(g);
    };
    for (const auto& renderer : renderers)
        renderer->update(0.0f);
    frame(); // pictures built, shadows stretched, as after the loading screen

    // The same rectangles copied from a picture-sized buffer into a screen-sized one.
    struct Copy {
        int x, y, w, h;
    };
    std::vector<Copy> copies;
    for (const auto& renderer : renderers) {
        const boost::shared_ptr<MemoryImage> picture = renderer->drawer().image();
        if (!picture)
            continue;
        const tovak::math::Point2<int> at = tovak::math::to_point(renderer->drawer().position());
        copies.push_back({at.x, at.y, picture->GetWidth(), picture->GetHeight()});
        copies.push_back({at.x - 24, at.y + picture->GetHeight() - 12, 96, 24}); // its shadow
    }
    // The source holds the widest and the tallest rectangle, so every row copied is one of its own.
    int widest = 1, tallest = 1;
    for (const Copy& c : copies) {
        widest = std::max(widest, c.w);
        tallest = std::max(tallest, c.h);
    }
    std::vector<uint32_t> from(static_cast<size_t>(widest) * static_cast<size_t>(tallest), 0x80402010u),
        to(kScreenWidth * kScreenHeight);
    auto replay = [&] {
        for (const Copy& c : copies) {
            const int x0 = std::max(c.x, 0), y0 = std::max(c.y, 0);
            const int x1 = std::min(c.x + c.w, kScreenWidth), y1 = std::min(c.y + c.h, kScreenHeight);
            for (int y = y0; y < y1; ++y)
                std::memcpy(&to[static_cast<size_t>(y) * kScreenWidth + static_cast<size_t>(x0)],
                    &from[static_cast<size_t>(y - y0) * static_cast<size_t>(widest)],
                    static_cast<size_t>(std::max(x1 - x0, 0)) * 4);
        }
        benchmark::DoNotOptimize(to.data());
    };
    Allocations allocations;
    Bench::Contest(state, {{"drawer", allocations.Counted(frame)}, {"memcpy", replay}}, {{"memcpy", 2.0}});
    screen->UnlockSurface();
    state.counters["objects"] = static_cast<double>(renderers.size());
    state.counters["allocs"] = allocations.PerRun();
    if (allocations.count > 0)
        state.SkipWithError(("the drawing allocates (" + std::to_string(allocations.PerRun()) + " per frame)").c_str());
}

// ---- Building -----------------------------------------------------------------------------

struct BuildCase {
    const char* name;
    int width, height;
    bool opaque;
    std::function<logic::ObjDrawingParams(int w, int h)> params;
};

// A picture with soft noise in its colours and, unless opaque, an irregular blob of alpha.
boost::shared_ptr<MemoryImage> Picture(int width, int height, bool opaque)
{
    auto image = boost::make_shared<MemoryImage>();
    image->Create(width, height);
    std::mt19937 random(5);
    uint32_t* bits = image->GetBits();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const float dx = (x - width * 0.5f) / (width * 0.5f), dy = (y - height * 0.5f) / (height * 0.5f);
            const float r = std::sqrt(dx * dx + dy * dy) + 0.1f * std::sin(x * 0.1f) * std::cos(y * 0.13f);
            const uint32_t alpha = opaque ? 255u
                : r < 0.85f               ? 255u
                : r < 1.0f                ? uint32_t((1.0f - r) / 0.15f * 255)
                                          : 0u;
            const uint32_t noise = random() & 0x1F1F1F;
            bits[y * width + x]
                = alpha << 24 | ((uint32_t(x * 255 / width) << 16 | uint32_t(y * 255 / height) << 8 | 0x60) ^ noise);
        }
    }
    image->OnBitsChanged();
    return image;
}

logic::ObjDrawingParams Recoloured(logic::ObjDrawingParams params)
{
    params.m_hue = 0.2f;
    params.m_brightness = 0.1f;
    params.m_contrast = 0.3f;
    params.m_saturation = -0.2f;
    return params;
}

logic::ObjDrawingParams Unchanged(int w, int h)
{
    logic::ObjDrawingParams params;
    params.m_size = {static_cast<float>(w), static_cast<float>(h)};
    params.m_anchor = {0.5f, 0.5f};
    params.m_corners = logic::default_corners(params.m_size, params.m_anchor);
    return params;
}

const BuildCase kBuildCases[] = {
    {"background", 1600, 600, true, [](int w, int h) { return Recoloured(Unchanged(w, h)); }},
    {"colours", 256, 256, false, [](int w, int h) { return Recoloured(Unchanged(w, h)); }},
    {"rotation", 256, 256, false,
        [](int w, int h) {
            logic::ObjDrawingParams params = Recoloured(Unchanged(w, h));
            params.set_angle(0.3f);
            return params;
        }},
    {"trapezoid", 256, 256, false,
        [](int w, int h) {
            logic::ObjDrawingParams params = Recoloured(Unchanged(w, h));
            params.m_corners[0].x += 50.0f;
            params.m_corners[1].x -= 50.0f;
            return params;
        }},
};

// The literal pipeline: the adjustments worked out column by column, then the same warping with
// every pixel of its triangles clipped and averaged the plain way, its polygons linked lists copied
// for each pixel (or, with the library's reference drawing, arrays on the stack).
gui::PresentationCache LiteralBuild(MemoryImage& source, const logic::ObjDrawingParams& params,
    gui::TriangleMapper map = Bench::DrawMappedTriangleLiterally)
{
    gui::PresentationCache entry;
    entry.m_params = params;
    gui::process_colors_reference(source, entry.m_image, {}, params);
    entry.m_width = static_cast<float>(entry.m_image->GetCelWidth());
    entry.m_height = static_cast<float>(entry.m_image->GetCelHeight());
    gui::warp_image(entry, {entry.m_width * 0.5f, entry.m_height * 0.5f}, map);
    return entry;
}

bool SameBits(MemoryImage& a, MemoryImage& b)
{
    return a.GetWidth() == b.GetWidth() && a.GetHeight() == b.GetHeight()
        && std::memcmp(a.GetBits(), b.GetBits(), size_t(a.GetWidth()) * size_t(a.GetHeight()) * 4) == 0;
}

void BM_Build(benchmark::State& state)
{
    const BuildCase& c = kBuildCases[state.range(0)];
    SampleField& field = Field();
    const std::string name = std::string("bench_") + c.name;
    auto data = boost::make_shared<logic::PresentationData>();
    data->m_junction_point = {c.width * 0.5f, c.height * 0.5f};
    field.game().objs_data().data().presentations[name] = data;
    const boost::shared_ptr<MemoryImage> source = Picture(c.width, c.height, c.opaque);
    field.m_pictures["/" + name] = source;
    const logic::ObjDrawingParams params = c.params(c.width, c.height);

    gui::ObjDrawer drawer(&field);
    state.SetLabel(c.name);
    gui::PresentationCache reference = LiteralBuild(*source, params);
    if (!SameBits(*drawer.find_cache(name, params)->m_drawn_image, *reference.m_drawn_image)) {
        state.SkipWithError("the drawer's bits differ from the literal pipeline's");
        return;
    }
    auto build = [&] {
        drawer.clear_caches();
        benchmark::DoNotOptimize(drawer.find_cache(name, params));
    };
    auto literal = [&] { benchmark::DoNotOptimize(LiteralBuild(*source, params)); };
    // The reference drawing shown beside it: the same procedure without the lists.
    auto arrays
        = [&] { benchmark::DoNotOptimize(LiteralBuild(*source, params, tovak::ui::draw_mapped_triangle_reference)); };
    Bench::Contest(state, {{"find_cache", build}, {"literal", literal}, {"arrays", arrays}},
        {{"literal", 0.25}, {"arrays", 0.25}});
}

// The sample level's objects built ahead, on one thread, each run with fresh renderers (goal: under
// 150 ms).
void BM_SampleLevelCaches(benchmark::State& state)
{
    SampleField& field = Field();
    // Run before the object layer fills the level up.
    const std::vector<boost::shared_ptr<gui::ObjRenderer>> level = field.renderers();
    auto build = [&] {
        std::vector<boost::shared_ptr<gui::ObjRenderer>> fresh;
        for (const auto& renderer : level)
            fresh.push_back(boost::make_shared<gui::ObjRenderer>(&field, renderer->obj().lock()));
        for (const auto& renderer : fresh)
            renderer->create_image_cache();
    };
    Bench::Contest(state, {{"ahead", build}}, {{"", 150000.0}});
    state.counters["objects"] = static_cast<double>(level.size());
}

// The object layer within 2 x a memcpy of its rectangles and without allocating; the builds at
// least 4 x faster than the literal pipeline and than the reference drawing's arrays, with the
// same bits.
BENCHMARK(BM_SampleLevelCaches)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ObjectLayer)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Build)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) { return Bench::RunWithRatios(argc, argv); }
