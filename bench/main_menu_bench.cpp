// One frame of the main menu's scene from the sample data: the effects' update and drawing and the
// menu's background, onto the 800 x 600 screen image, on the 2-D path and on the 3-D path (the
// software Direct3D-shaped device, with the title's stars alive), each in turns with two
// yardsticks: a memcpy of the screen image, and the same pictures drawn once each by plain
// DrawImage. Goals: the frame under 5 ms on the 2-D path (no stars) and under 8 ms on the 3-D one.

#include "Core/ImageLoader.h"
#include "RunWithRatios.h"
#include "SamplePictures.h"
#include "ScreenDisplay.h"
#include "engine/graphics/D3DInterface.h"
#include "engine/graphics/DDImage.h"
#include "engine/graphics/DDInterface.h"
#include "engine/graphics/DDInterfaceSeam.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/MemoryImage.h"
#include "engine/raster/SoftwareTriangleFillers.h"
#include "engine/resources/ImageLib.h"
#include "engine/resources/ResourceManager.h"
#include "engine/toolbox/RuntimeRandom.h"
#include "gui/screens/Fair.h"
#include "gui/screens/MainMenuEffects.h"
#include "gui/screens/Title.h"
#include "library/ui/Config.h"
#include "library/ui/Skin.h"
#include "library/ui/UiPropertyManager.h"
#include "platform/DirectDrawEnvironment.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <boost/make_shared.hpp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace gui = tovak::brakken::gui;
namespace core = tovak::brakken::core;

constexpr int kWidth = 800, kHeight = 600;
constexpr float kStep = 0.033f;
const std::string kData = BRAKKEN_DATA_FOLDER;

// The skins and pictures of the sample, as the game has them once its loading screen is done.
struct Sample {
    tovak::ui::UiPropertyManager language, common;
    Engine::ResourceManager resources{nullptr};
    std::map<std::string, core::SharedImage> pictures;

    Sample()
    {
        tovak::ui::set_language_property_manager(&language);
        tovak::ui::set_common_property_manager(&common);
        tovak::ui::Skin::set_resources_file(kData + "/no-manifest.xml");
        tovak::ui::Skin::set_skin_file(kData + "/skin_en.xml");
        tovak::ui::Skin::set_language_file(kData + "/en.xml");
        tovak::ui::Skin::set_common_skin_file(kData + "/common_skin.xml");
        tovak::ui::create_skin(&resources);
        tovak::ui::create_common_skin(&resources);
        tovak::ui::app_config().refresh_values();
        Engine::InitSoftwareTriangleFillers();
        core::set_image_loader([this](const std::string& name, bool) {
            auto found = pictures.find(name);
            if (found == pictures.end())
                found = pictures.emplace(name, LoadSamplePicture(kData, name)).first;
            return found->second;
        });
        if (!Picture("data\\Gui\\Backgrounds\\menu-scene")) {
            std::fprintf(stderr, "no sample data in %s: build the target sample_data first\n", kData.c_str());
            std::exit(1);
        }
    }
    Engine::Image* Picture(const std::string& name) { return core::load_image_file(name, true).get(); }
};

Sample& TheSample()
{
    static Sample sample;
    return sample;
}

Engine::DDInterface& Display(bool threeD) { return ScreenDisplays(threeD); }

size_t LiveStars(const gui::MainMenuEffects& effects)
{
    size_t count = 0;
    for (const gui::Fair& fair : effects.title().fairs())
        count += fair.stars().size();
    return count;
}

// The mouse sweeps to and fro over the title, leaving winds behind.
tovak::math::Point2<int> Mouse(int frame)
{
    const int phase = frame % 200;
    return {100 + 3 * (phase < 100 ? phase : 200 - phase), 120};
}

// The menu's own drawing (its scene picture and the title) and the effects, as one frame of the menu.
void MenuFrame(Engine::DDImage* screen, gui::MainMenuEffects& effects, bool accelerated, int frame)
{
    effects.update(kStep, Mouse(frame), accelerated);
    screen->LockSurface();
    Engine::Graphics g(screen);
    g.DrawImage(TheSample().Picture("data\\Gui\\Backgrounds\\menu-scene"), 0, 0);
    g.DrawImage(TheSample().Picture("data\\Gui\\Backgrounds\\menu-title"), 0, 0);
    effects.draw(g);
    screen->UnlockSurface();
    if (accelerated)
        Display(true).mD3DInterface->EndScene();
}

// The scene's pictures drawn once each (the shown cell of the animated ones) with plain DrawImage.
void PlainDraws(Engine::DDImage* screen)
{
    static const char* const kScene[]
        = {"water", "lamp_lighting", "bridge_car", "fog", "tree", "owl_eyes", "spider_web", "spider_normal"};
    Sample& sample = TheSample();
    screen->LockSurface();
    Engine::Graphics g(screen);
    g.DrawImage(sample.Picture("data\\Gui\\Backgrounds\\menu-scene"), 0, 0);
    g.DrawImage(sample.Picture("data\\Gui\\Backgrounds\\menu-title"), 0, 0);
    int x = 0;
    for (const char* name : kScene) {
        Engine::Image* picture = sample.Picture(std::string("data\\Gui\\Effects\\MainMenu\\") + name);
        g.DrawImage(picture, x % 700, 300, picture->GetCelRect(0));
        x += 90;
    }
    screen->UnlockSurface();
}

// A frame on one path beside a memcpy of the screen and the plain draws of the same pictures, with
// the title's stars at their steady number; the stars alive per frame are counted.
void MenuFrameCase(benchmark::State& state, bool accelerated, double goalMicroseconds)
{
    TheSample();
    Engine::DDImage* screen = Display(accelerated).GetScreenImage();
    Engine::DDImage* flat = Display(false).GetScreenImage();
    Engine::SeedRuntimeRand(1);
    gui::MainMenuEffects effects;
    int frame = 0;
    // The stars of the sample's letters reach their steady number after some seconds.
    for (; frame < 600; ++frame)
        effects.update(kStep, Mouse(frame), accelerated);
    std::vector<uint32_t> copy(static_cast<size_t>(kWidth) * kHeight);
    size_t stars = 0, frames = 0;
    auto ours = [&] {
        MenuFrame(screen, effects, accelerated, frame++);
        stars += LiveStars(effects);
        ++frames;
    };
    auto memcpyScreen = [&] {
        flat->LockSurface();
        const auto* rows = static_cast<const uint8_t*>(flat->mLockedDesc.lpSurface);
        for (int y = 0; y < kHeight; ++y)
            std::memcpy(copy.data() + static_cast<size_t>(y) * kWidth, rows + y * flat->mLockedDesc.lPitch,
                static_cast<size_t>(kWidth) * 4);
        flat->UnlockSurface();
        benchmark::DoNotOptimize(copy.data());
    };
    Bench::Contest(state,
        {{accelerated ? "frame_3d" : "frame_2d", ours}, {"memcpy", memcpyScreen},
            {"plain_draws", [&] { PlainDraws(flat); }}},
        {{"", goalMicroseconds}});
    state.counters["live_stars"] = frames ? static_cast<double>(stars) / static_cast<double>(frames) : 0.0;
}

// Goals: the frame under 5 ms on the 2-D path, under 8 ms on the 3-D path with the stars alive.
void BM_MainMenuFrame2D(benchmark::State& state) { MenuFrameCase(state, false, 5000.0); }
void BM_MainMenuFrame3D(benchmark::State& state) { MenuFrameCase(state, true, 8000.0); }

BENCHMARK(BM_MainMenuFrame2D)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MainMenuFrame3D)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return Bench::RunWithRatios(argc, argv); }
