#pragma once
// For the dialog tests: SDL events of one window, made up as the desktop would send them, and a
// fixture with the SDL back end and the fixed-advance test font.
#include "platform/sdl/SdlBackend.h"
#include "platform/sdl/SdlDialogCanvas.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <cstring>
#include <string>
#include <vector>

namespace platform::sdl {

struct EventMaker {
    uint32_t id = 0;

    SDL_Event Key(SDL_Keycode key, uint16_t mod = KMOD_NONE) const
    {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.windowID = id;
        e.key.keysym.sym = key;
        e.key.keysym.mod = mod;
        return e;
    }
    SDL_Event Text(const char* utf8) const
    {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        e.text.windowID = id;
        std::strncpy(e.text.text, utf8, sizeof(e.text.text) - 1);
        return e;
    }
    // Longer texts arrive in pieces, as an event holds only a few characters.
    std::vector<SDL_Event> Typing(const std::string& ascii) const
    {
        std::vector<SDL_Event> events;
        for (size_t at = 0; at < ascii.size(); at += 16)
            events.push_back(Text(ascii.substr(at, 16).c_str()));
        return events;
    }
    SDL_Event Button(bool down, int x, int y, int clicks = 1) const
    {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = id;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.clicks = static_cast<Uint8>(clicks);
        e.button.x = x;
        e.button.y = y;
        return e;
    }
    // A press and its release at the rectangle's centre.
    std::vector<SDL_Event> Click(const DialogRect& r) const
    {
        return {
            Button(true, r.x + r.width / 2, r.y + r.height / 2), Button(false, r.x + r.width / 2, r.y + r.height / 2)};
    }
    SDL_Event Motion(int x, int y) const
    {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = id;
        e.motion.x = x;
        e.motion.y = y;
        return e;
    }
    SDL_Event Wheel(int steps) const
    {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.windowID = id;
        e.wheel.y = steps;
        return e;
    }
    SDL_Event Close() const
    {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = id;
        e.window.event = SDL_WINDOWEVENT_CLOSE;
        return e;
    }
};

class SdlDialogTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        std::string error;
        ASSERT_TRUE(InstallSdlBackend(&error)) << error;
    }
    static void TearDownTestSuite() { UninstallSdlBackend(); }
    // The fixed-advance font: the layouts are exact numbers.
    void SetUp() override { SetSystemFontRasterizer(SystemFontRasterizer::TestFont); }
    void TearDown() override { SetSystemFontRasterizer(SystemFontRasterizer::Automatic); }
};

} // namespace platform::sdl
