// A whole frame of the game field on the sample campaign's first level: the two backdrop planes,
// the hundred or so objects with their shadows, the lighting and the panel, drawn by the field's
// on_draw through Engine::Graphics onto the display layer's 800 x 600 screen image, as the
// widget manager has it drawn in a frame of the game. Beside it, in turns in the same repetitions:
// a memcpy replay of every rectangle the frame drew (each object's picture and shadow at its place
// and the panel's strip), recorded once. Goal: the frame within 2 x the replay. The allocations
// made while drawing, once the pictures are built, are counted ("allocs" per frame).
#include "AllocationCounter.h"
#include "Core/CursorManager.h"
#include "Core/ImageLoader.h"
#include "Core/ObjsDataReader.h"
#include "Core/PlaySession.h"
#include "Core/Profiles.h"
#include "RunWithRatios.h"
#include "SamplePictures.h"
#include "engine/app/AppBase.h"
#include "engine/graphics/DDImage.h"
#include "engine/graphics/DDInterface.h"
#include "engine/graphics/DDInterfaceSeam.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/MemoryImage.h"
#include "engine/resources/ImageLib.h"
#include "engine/resources/ResourceManager.h"
#include "engine/toolbox/RuntimeRandom.h"
#include "gui/field/EditorInterface.h"
#include "gui/field/FieldHost.h"
#include "gui/field/GameDesktop.h"
#include "gui/field/Interface.h"
#include "gui/field/LevelInfo.h"
#include "gui/field/Tutor.h"
#include "gui/render/ObjRenderer.h"
#include "library/ui/Config.h"
#include "library/ui/Skin.h"
#include "library/ui/UiPropertyManager.h"
#include "library/ui/gui/ScreenSystem.h"
#include "logic/Game.h"
#include "platform/DirectDrawEnvironment.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <boost/make_shared.hpp>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace tovak::brakken;

constexpr int kWidth = 800, kHeight = 600;
const std::string kData = BRAKKEN_DATA_FOLDER;

// What the field asks of the game's screens, kept to a frame: the level has no level id, so it
// starts at once and opens no screen; the pointer is away from the field.
class Host : public gui::FieldHost {
public:
    explicit Host(core::Session& session) : m_session(session) { }

    core::Session& session() override { return m_session; }
    tovak::ui::ScreenSystem& screens() override { return m_screens; }
    CursorManager& cursor_manager() override { return m_cursors; }
    tovak::math::Point2<int> mouse_position() override { return {-100, -100}; }
    uint64_t update_interval() const override { return 10; }
    void push_level_loading(const Renderers&, const Callback& on_complete) override { on_complete(); }
    void push_level_complete(const Callback&) override { }
    void push_lose_life() override { }
    bool push_mini_game(
        const std::string&, const std::string&, const Callback&, const Callback&, const Callback&) override
    {
        return false;
    }
    void stop_music() override { }
    std::unique_ptr<Tutor> make_tutor(gui::GameDesktop&) override { return nullptr; }
    std::unique_ptr<gui::EditorInterface> make_editor(gui::GameDesktop&) override { return nullptr; }

private:
    core::Session& m_session;
    tovak::ui::ScreenSystem m_screens{nullptr, nullptr};
    CursorManager m_cursors;
};

// The sample's skins, session and first level on a field of its own, as after the loading screen.
struct SampleField {
    // An application that is never started: what the skin's fonts and pictures load through.
    Engine::AppBase app;
    tovak::ui::UiPropertyManager language, common;
    Engine::ResourceManager resources{&app};
    std::map<std::string, core::SharedImage> pictures;
    core::Profiles profiles;
    std::unique_ptr<core::SingleSession> session;
    std::unique_ptr<Host> host;
    tovak::ui::Control root;
    std::unique_ptr<gui::GameDesktop> desktop;

    SampleField()
    {
        // The display layer's 800 x 600 screen, the application's own.
        platform::dd::ResetDisplayEnvironment();
        Engine::DisplaySeam::ResetStandIn();
        Engine::DisplaySettings& settings = Engine::DisplaySeam::GetStandInSettings();
        settings.mWidth = kWidth;
        settings.mHeight = kHeight;
        app.mDDInterface = std::make_unique<Engine::DDInterface>(&app);
        if (app.mDDInterface->Init(nullptr, true) != 0) {
            std::fprintf(stderr, "display set-up failed\n");
            std::exit(1);
        }
        std::filesystem::current_path(std::filesystem::path(kData).parent_path());
        tovak::ui::set_language_property_manager(&language);
        tovak::ui::set_common_property_manager(&common);
        tovak::ui::Skin::set_resources_file("data/resources.xml");
        tovak::ui::Skin::set_suffix("en");
        tovak::ui::Skin::set_skin_file("data/skin_en.xml");
        tovak::ui::Skin::set_language_file("data/en.xml");
        tovak::ui::Skin::set_common_skin_file("data/common_skin.xml");
        tovak::ui::create_skin(&resources);
        tovak::ui::create_common_skin(&resources);
        // The panel's fonts and pictures, as the game's loading screen leaves them.
        tovak::ui::skin()->load_resources("Init");
        tovak::ui::skin()->load_resources("Common");
        tovak::ui::app_config().refresh_values();
        core::set_image_loader([this](const std::string& name, bool) {
            auto found = pictures.find(name);
            if (found == pictures.end())
                found = pictures.emplace(name, LoadSamplePicture(kData, name)).first;
            return found->second;
        });
        session = std::make_unique<core::SingleSession>(profiles);
        session->objs_data_reader().reload(false);
        host = std::make_unique<Host>(*session);
        Engine::SeedRuntimeRand(1);
        desktop = std::make_unique<gui::GameDesktop>(
            root, *host, boost::make_shared<gui::LevelInfo>("data/logic/levels/chapter1/level1"));
        desktop->prepare_game();
        if (desktop->renderers().size() < 50) {
            std::fprintf(
                stderr, "the sample level did not start from %s: build the target sample_data first\n", kData.c_str());
            std::exit(1);
        }
    }
};

void BM_FieldFrame(benchmark::State& state)
{
    static SampleField* sample = new SampleField;
    gui::GameDesktop& desktop = *sample->desktop;
    Engine::DDImage* screen = sample->app.mDDInterface->GetScreenImage();
    // The screen stays locked for the whole run, as for one frame of the widget manager.
    screen->LockSurface();
    auto frame = [&] {
        Engine::Graphics g(screen);
        desktop.on_draw(g);
    };
    frame(); // the pictures built and the shadows stretched, as the loading screen leaves them

    // The rectangles the frame drew, copied from a picture-sized buffer into a screen-sized one.
    struct Copy {
        int x, y, w, h;
    };
    std::vector<Copy> copies;
    int widest = 0, tallest = 0;
    for (const boost::shared_ptr<gui::BasicRenderer>& renderer : desktop.renderers()) {
        const auto object = boost::dynamic_pointer_cast<gui::ObjRenderer>(renderer);
        if (!object || !object->drawer().image())
            continue;
        const boost::shared_ptr<Engine::MemoryImage> picture = object->drawer().image();
        const tovak::math::Point2<int> at = tovak::math::to_point(object->drawer().position());
        copies.push_back({at.x, at.y, picture->GetWidth(), picture->GetHeight()});
        if (const auto shadow = object->drawer().shadow_image())
            copies.push_back(
                {at.x, at.y + picture->GetHeight() - shadow->GetHeight(), shadow->GetWidth(), shadow->GetHeight()});
        widest = std::max(widest, picture->GetWidth());
        tallest = std::max(tallest, picture->GetHeight());
    }
    const tovak::math::Box2 panel = desktop.interface().rect();
    copies.push_back({panel.left, panel.top, panel.right - panel.left, panel.bottom - panel.top});
    widest = std::max(widest, kWidth);
    tallest = std::max(tallest, kHeight);
    std::vector<uint32_t> from(static_cast<size_t>(widest) * static_cast<size_t>(tallest), 0x80402010u);
    std::vector<uint32_t> to(static_cast<size_t>(kWidth) * kHeight);
    auto replay = [&] {
        for (const Copy& c : copies) {
            const int x0 = std::max(c.x, 0), y0 = std::max(c.y, 0);
            const int x1 = std::min(c.x + c.w, kWidth), y1 = std::min(c.y + c.h, kHeight);
            for (int y = y0; y < y1; ++y)
                std::memcpy(&to[static_cast<size_t>(y) * kWidth + static_cast<size_t>(x0)],
                    &from[static_cast<size_t>(y - y0) * static_cast<size_t>(widest)],
                    static_cast<size_t>(std::max(x1 - x0, 0)) * 4);
        }
        benchmark::DoNotOptimize(to.data());
    };

    long allocations = 0, runs = 0;
    auto counted = [&] {
        const long before = gAllocations.load(std::memory_order_relaxed);
        frame();
        allocations += gAllocations.load(std::memory_order_relaxed) - before;
        ++runs;
    };
    Bench::Contest(state, {{"field", counted}, {"memcpy", replay}}, {{"memcpy", 2.0}});
    screen->UnlockSurface();
    const double per_frame = runs ? static_cast<double>(allocations) / static_cast<double>(runs) : 0.0;
    state.counters["renderers"] = static_cast<double>(desktop.renderers().size());
    state.counters["rectangles"] = static_cast<double>(copies.size());
    state.counters["allocs"] = per_frame;
}

BENCHMARK(BM_FieldFrame)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return Bench::RunWithRatios(argc, argv); }
