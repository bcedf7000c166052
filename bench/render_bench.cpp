// The object drawing of a running game, each case beside its yardstick in the same run, the sides
// taking turns inside every iteration (each iteration in a different order):
//  - the object layer: the sample level's objects, filled up to about a hundred with the sample
//    catalogue's pictures, and a shadow under each (every fourth one scaled), drawn through their
//    renderers' drawers onto the display layer's 800 x 600 screen, beside a memcpy of the same
//    rectangles; allocations made while drawing are counted;
//  - building: the drawer's find_cache of a 1600 x 600 background and of 256 x 256 pictures with
//    colour changes, a rotation and a trapezoid, beside the literal pipeline (the adjustments
//    worked out column by column, pixel by pixel, the warp's triangles clipped and averaged pixel
//    by pixel the plain way) on the same pictures, with the check that both give the same bits;
//  - the sample level's pictures built ahead of play, as the level-loading thread builds them.
#include "AllocationCounter.h"
#include "Core/ImageCache.h"
#include "Core/XmlLevelFiles.h"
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
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <new>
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
            image->SetBits(pixels.mPixels.data(), pixels.mWidth, pixels.mHeight);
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

// ---- Turns --------------------------------------------------------------------------------

struct Side {
    const char* name;
    std::function<void()> run;
};

double MedianOf(std::vector<double> v)
{
    std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

// Every iteration runs each side once, the first side going first only every other time; the
// counters give each side's median in microseconds, ours over the other's, and our allocations
// per run.
void TakeTurns(benchmark::State& state, const Side& ours, const Side& other)
{
    std::vector<double> mine, theirs;
    long allocations = 0;
    bool ours_first = true;
    for (auto _ : state) {
        for (int k = 0; k < 2; ++k) {
            const bool run_ours = (k == 0) == ours_first;
            const long before = gAllocations.load(std::memory_order_relaxed);
            const auto start = std::chrono::steady_clock::now();
            (run_ours ? ours : other).run();
            const double us
                = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
            if (run_ours) {
                allocations += gAllocations.load(std::memory_order_relaxed) - before;
                mine.push_back(us);
            } else {
                theirs.push_back(us);
            }
        }
        benchmark::ClobberMemory();
        ours_first = !ours_first;
    }
    const double a = MedianOf(mine), b = MedianOf(theirs);
    state.counters[std::string(ours.name) + "_us"] = a;
    state.counters[std::string(other.name) + "_us"] = b;
    state.counters[std::string("x_") + other.name] = b > 0 ? a / b : 0.0;
    state.counters["allocs"] = mine.empty() ? 0.0 : double(allocations) / double(mine.size());
}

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
    std::vector<uint32_t> from(256 * 256, 0x80402010u), to(kScreenWidth * kScreenHeight);
    auto replay = [&] {
        for (const Copy& c : copies) {
            const int x0 = std::max(c.x, 0), y0 = std::max(c.y, 0);
            const int x1 = std::min(c.x + c.w, kScreenWidth), y1 = std::min(c.y + c.h, kScreenHeight);
            for (int y = y0; y < y1; ++y)
                std::memcpy(&to[static_cast<size_t>(y) * kScreenWidth + static_cast<size_t>(x0)],
                    &from[static_cast<size_t>(y - y0) * 256], static_cast<size_t>(std::max(x1 - x0, 0)) * 4);
        }
        benchmark::DoNotOptimize(to.data());
    };
    TakeTurns(state, {"drawer", frame}, {"memcpy", replay});
    screen->UnlockSurface();
    state.counters["objects"] = static_cast<double>(renderers.size());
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
// every pixel of its triangles clipped and averaged the plain way.
gui::PresentationCache LiteralBuild(MemoryImage& source, const logic::ObjDrawingParams& params)
{
    gui::PresentationCache entry;
    entry.m_params = params;
    gui::process_colors_reference(source, entry.m_image, {}, params);
    entry.m_width = static_cast<float>(entry.m_image->GetCelWidth());
    entry.m_height = static_cast<float>(entry.m_image->GetCelHeight());
    gui::warp_image(entry, {entry.m_width * 0.5f, entry.m_height * 0.5f}, tovak::ui::draw_mapped_triangle_reference);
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
    auto build = [&] {
        drawer.clear_caches();
        benchmark::DoNotOptimize(drawer.find_cache(name, params));
    };
    auto literal = [&] { benchmark::DoNotOptimize(LiteralBuild(*source, params)); };
    TakeTurns(state, {"find_cache", build}, {"literal", literal});
    gui::PresentationCache reference = LiteralBuild(*source, params);
    const auto built = drawer.find_cache(name, params);
    state.counters["same_bits"] = SameBits(*built->m_drawn_image, *reference.m_drawn_image) ? 1.0 : 0.0;
    state.SetLabel(c.name);
}

// The sample level's objects built ahead, on one thread.
void BM_SampleLevelCaches(benchmark::State& state)
{
    SampleField& field = Field();
    // Run before the object layer fills the level up.
    const std::vector<boost::shared_ptr<gui::ObjRenderer>> level = field.renderers();
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<boost::shared_ptr<gui::ObjRenderer>> fresh;
        for (const auto& renderer : level)
            fresh.push_back(boost::make_shared<gui::ObjRenderer>(&field, renderer->obj().lock()));
        state.ResumeTiming();
        for (const auto& renderer : fresh)
            renderer->create_image_cache();
    }
    state.counters["objects"] = static_cast<double>(level.size());
}

class RenderReporter : public MedianTimeReporter {
public:
    void PrintRatios() const
    {
        std::printf("\nObject layer (%0.f objects and their shadows): drawer %.1f us, memcpy %.1f us, drawer/memcpy "
                    "%.2f, allocations per frame %.1f (goal: within 2 x, no allocation)\n",
            counter("BM_ObjectLayer", "objects"), counter("BM_ObjectLayer", "drawer_us"),
            counter("BM_ObjectLayer", "memcpy_us"), counter("BM_ObjectLayer", "x_memcpy"),
            counter("BM_ObjectLayer", "allocs"));
        std::printf(
            "\n%-12s %14s %14s %16s %10s\n", "build", "find_cache us", "literal us", "literal/ours", "same bits");
        for (size_t i = 0; i < std::size(kBuildCases); ++i) {
            const std::string run = "BM_Build/" + std::to_string(i);
            const double ratio = counter(run, "x_literal");
            std::printf("%-12s %14.1f %14.1f %16.2f %10s\n", kBuildCases[i].name, counter(run, "find_cache_us"),
                counter(run, "literal_us"), ratio > 0 ? 1.0 / ratio : 0.0,
                counter(run, "same_bits") > 0 ? "yes" : "NO");
        }
        std::printf("(goal: at least 4 x faster, the same bits)\n");
        std::printf("\nSample level's pictures built ahead: %.1f ms for %.0f objects (goal: under 150 ms)\n",
            median("BM_SampleLevelCaches") / 1000.0, counter("BM_SampleLevelCaches", "objects"));
    }
};

void Configure(benchmark::internal::Benchmark* b)
{
    b->Repetitions(3)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_SampleLevelCaches)->Apply(Configure);
BENCHMARK(BM_ObjectLayer)->Apply(Configure);
BENCHMARK(BM_Build)->DenseRange(0, 3)->Apply(Configure);

} // namespace

int main(int argc, char** argv) { return RunWithRatios<RenderReporter>(argc, argv); }
