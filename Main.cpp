// The game program. For now it opens the window and shows frames until it is asked to close.
#include <cstdio>
#include <memory>
#include <string>

#include "platform/Backend.h"
#include "platform/Clock.h"
#include "platform/WindowsMessages.h"
#include "platform/sdl/SdlBackend.h"

namespace {

int Run() {
  std::string error;
  platform::Backend& backend = platform::GetBackend();
  std::unique_ptr<platform::Window> window = backend.CreateWindow(800, 600, L"Brakken", &error);
  if (!window) {
    std::fprintf(stderr, "brakken: %s\n", error.c_str());
    return 1;
  }
  std::unique_ptr<platform::Presenter> presenter = backend.CreatePresenter(*window, &error);
  if (!presenter) {
    std::fprintf(stderr, "brakken: %s\n", error.c_str());
    return 1;
  }
  window->Show(platform::ShowCommand::Show);

  platform::FrameBuffer frame(800, 600, 0x00203848);
  bool running = true;
  while (running) {
    window->Pump();
    platform::MessageRecord record;
    while (window->PeekMessage(record)) {
      // The close box, Alt+F4 and the end of the session (SIGTERM) all end the program.
      if (record.message == platform::WM_CLOSE || record.message == platform::WM_ENDSESSION)
        running = false;
    }
    if (running) {
      presenter->Present(frame.View());
      platform::GetClock().Sleep(15);
    }
  }
  return 0;
}

}  // namespace

int main() {
  std::string error;
  if (!platform::sdl::InstallSdlBackend(&error)) {
    std::fprintf(stderr, "brakken: %s\n", error.c_str());
    return 1;
  }
  const int status = Run();
  platform::sdl::UninstallSdlBackend();
  return status;
}
