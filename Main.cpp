// The game program. Until the game lands it runs a small engine sample: the application object
// opens its 800 x 600 window and runs the main loop, in which one widget draws through the
// drawing context and answers clicks, until the window is closed or the session ends.
#include "engine/app/AppBase.h"
#include "engine/graphics/Graphics.h"
#include "engine/types/Color.h"
#include "engine/widgets/Widget.h"
#include "engine/widgets/WidgetManager.h"
#include "platform/CommandLine.h"
#include "platform/DebugOutput.h"
#include "platform/DirectDrawPresentation.h"
#include "platform/Folders.h"
#include "platform/PngReader.h"
#include "platform/Window.h"
#include "platform/sdl/SdlBackend.h"

#include <cstdio>
#include <memory>
#include <string>

namespace {

// Fills the screen, sweeps a bar across it and changes the colour of a centre panel with each
// click.
class SampleWidget : public Engine::Widget {
public:
    void Update() override
    {
        mSweep = (mSweep + 4) % mWidth;
        MarkDirty();
    }

    void Draw(Engine::Graphics* g) override
    {
        g->SetColor(Engine::Color(32, 56, 72));
        g->FillRect(0, 0, mWidth, mHeight);
        g->SetColor(Engine::Color(90, 140, 170));
        g->FillRect(mSweep, mHeight - 40, 60, 16);
        static const Engine::Color kPanels[]
            = {Engine::Color(200, 160, 60), Engine::Color(80, 170, 90), Engine::Color(170, 70, 70)};
        g->SetColor(kPanels[mClicks % 3]);
        g->FillRect(mWidth / 2 - 100, mHeight / 2 - 60, 200, 120);
        g->SetColor(Engine::Color(255, 255, 255));
        g->DrawRect(mWidth / 2 - 100, mHeight / 2 - 60, 199, 119);
    }

    void MouseDown(int x, int y, int button, int clickCount) override
    {
        ++mClicks;
        char line[96];
        std::snprintf(line, sizeof(line), "brakken: click %d at %d,%d (button %d, count %d)\n", mClicks, x, y, button,
            clickCount);
        platform::DebugOutput(line);
        MarkDirty();
    }

private:
    int mSweep = 0;
    int mClicks = 0;
};

class SampleApp : public Engine::AppBase {
public:
    SampleApp()
    {
        mCompanyName = "Tovak";
        mProductName = "Brakken";
        mTitle = L"Brakken";
        mWidth = 800;
        mHeight = 600;
    }

    ~SampleApp() override
    {
        if (mWidgetManager != nullptr && mSample != nullptr)
            mWidgetManager->RemoveWidget(mSample.get());
    }

    void AfterInit() override
    {
        mSample = std::make_unique<SampleWidget>();
        mSample->Resize(0, 0, mWidth, mHeight);
        mWidgetManager->AddWidget(mSample.get());
    }

private:
    std::unique_ptr<SampleWidget> mSample;
};

} // namespace

int main(int argc, char** argv)
{
    std::string error;
    if (!platform::sdl::InstallSdlBackend(&error)) {
        std::fprintf(stderr, "brakken: %s\n", error.c_str());
        return 1;
    }
    // The display layer's screen is the desktop the program runs on.
    platform::dd::ConfigureDisplayFromBackend();

    // The switches reach the application as the one command line it parses.
    platform::SetProcessArguments(argc, argv);
    auto app = std::make_unique<SampleApp>();
    // The close box, Alt+F4 and the end of the session (SIGTERM) all end the loop; start-up
    // failures end the process from inside with a non-zero status.
    app->Init();
    // The window icon is the data folder's picture; without it the desktop's default stays.
    platform::FrameBuffer icon;
    std::string iconError;
    if (app->GetWindow() != nullptr
        && platform::ReadPng(platform::ProgramFolder() + "/data/gui/icon.png", icon, &iconError))
        app->GetWindow()->SetIcon(icon.View());
    else if (!iconError.empty())
        platform::DebugOutput(("brakken: " + iconError + "\n").c_str());
    app->Start();
    app.reset();
    platform::sdl::UninstallSdlBackend();
    return 0;
}
