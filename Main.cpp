// The program: the SDL back end under the game's run.
#include "GameApp.h"
#include "GameMain.h"
#include "platform/CommandLine.h"
#include "platform/DirectDrawPresentation.h"
#include "platform/HeapTuning.h"
#include "platform/sdl/SdlBackend.h"

#include <cstdio>
#include <memory>
#include <string>

int main(int argc, char** argv)
{
    platform::KeepFreedPictureMemory();
    std::string error;
    if (!platform::sdl::InstallSdlBackend(&error)) {
        std::fprintf(stderr, "brakken: %s\n", error.c_str());
        return 1;
    }
    // The display layer's screen is the desktop the program runs on.
    platform::dd::ConfigureDisplayFromBackend();
    // The switches reach the application as the one command line it parses.
    platform::SetProcessArguments(argc, argv);
    const int status = tovak::brakken::run_game([] { return std::make_unique<tovak::brakken::GameApp>(); });
    platform::sdl::UninstallSdlBackend();
    return status;
}
