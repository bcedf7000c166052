// The DirectDraw-shaped display shown in an SDL window (run under a virtual display).
#include "platform/DirectDrawPresentation.h"

#include "platform/Backend.h"
#include "platform/DirectDraw.h"
#include "platform/DirectDrawEnvironment.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/sdl/SdlWindow.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <cstring>
#include <functional>
#include <vector>

using namespace platform::dd;

namespace {

// The primary and a frame surface of width x height in system memory, as the 2-D path has them.
void MakePrimaryAndFrame(DirectDraw* draw, int width, int height, Surface** primary, Surface** frame)
{
    // One description serves both surfaces. The primary is asked for by its caps alone, without a
    // size; the frame then sets the width and height flags, which say that those fields count. The
    // caller owns both surfaces and must release them. A failed ASSERT returns only from this
    // helper, so callers have to check HasFatalFailure() before they use the pointers.
    SurfaceDesc2 desc;
    desc.dwFlags = DDSD_CAPS;
    desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
    ASSERT_EQ(draw->CreateSurface(&desc, primary, nullptr), DD_OK);
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    desc.dwWidth = static_cast<uint32_t>(width);
    desc.dwHeight = static_cast<uint32_t>(height);
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
    ASSERT_EQ(draw->CreateSurface(&desc, frame, nullptr), DD_OK);
}

TEST(DirectDrawInSdlWindow, OpensTheDisplayAndPresentsThreeFrames)
{
    std::string error;
    // The backend has to be in place before the display is configured from it and before
    // GetBackend() is asked for a window.
    ASSERT_TRUE(platform::sdl::InstallSdlBackend(&error)) << error;
    ConfigureDisplayFromBackend();
    {
        // The inner block makes the presentation, the presenter and the window go, in that order,
        // before the backend is uninstalled below. The presentation is built on the presenter, and
        // the presenter on the window.
        std::unique_ptr<platform::Window> window = platform::GetBackend().CreateWindow(320, 240, L"Brakken", &error);
        ASSERT_NE(window, nullptr) << error;
        window->Show(platform::ShowCommand::Show);
        std::unique_ptr<platform::Presenter> presenter = platform::GetBackend().CreatePresenter(*window, &error);
        ASSERT_NE(presenter, nullptr) << error;
        PrimaryPresentation presentation(*presenter);

        DirectDraw* draw = nullptr;
        // The lookup returns the creating function, which is called at once and fills in draw.
        ASSERT_EQ(LookUpDirectDrawCreateEx()(nullptr, &draw, InterfaceId::DirectDraw7, nullptr), DD_OK);
        ASSERT_EQ(draw->SetCooperativeLevel(window.get(), DDSCL_NORMAL), DD_OK);
        Surface* primary = nullptr;
        Surface* frame = nullptr;
        MakePrimaryAndFrame(draw, 320, 240, &primary, &frame);
        // Stops here if the helper failed, since its own ASSERT could not end this test.
        ASSERT_FALSE(HasFatalFailure());
        Clipper* clipper = nullptr;
        ASSERT_EQ(draw->CreateClipper(0, &clipper, nullptr), DD_OK);
        clipper->SetHWnd(0, window.get());
        primary->SetClipper(clipper);
        // By the rules of DirectDraw the surface holds a reference to its clipper, so the
        // creator's reference can be given up straight away.
        clipper->Release();

        platform::WindowPoint origin = window->Position();
        // The primary stands for the whole screen, so the window's area on it starts at the
        // window's position. The blit target and the presented source rectangle must be this same
        // area.
        DDRect client{origin.x, origin.y, origin.x + 320, origin.y + 240};
        presentation.SetSourceRect(&client);
        const uint32_t colours[] = {0x00FF0000, 0x0000FF00, 0x000000FF};
        // Each pass fills the frame, copies it to the window's part of the primary and presents
        // that part. Three different colours make a stale frame visible.
        for (uint32_t colour : colours) {
            window->Pump();
            BltFx fill;
            fill.dwFillColor = colour;
            // Without a target rectangle the fill covers the whole frame surface.
            ASSERT_EQ(frame->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fill), DD_OK);
            ASSERT_EQ(primary->Blt(&client, frame, nullptr, DDBLT_WAIT, nullptr), DD_OK);
            EXPECT_TRUE(presentation.Present());
            // The position counts from the corner of the presented picture, not of the screen:
            // (160, 120) is the middle of 320 x 240.
            EXPECT_EQ(presentation.LastFrame().At(160, 120), colour);
        }
        EXPECT_EQ(presenter->PresentedFrames(), 3u);
        // The surfaces are released before the object that created them, and all three while the
        // window still exists.
        frame->Release();
        primary->Release();
        draw->Release();
    }
    // Undone in the reverse order of the setup, so that the next test starts without this display.
    ResetDisplayEnvironment();
    platform::sdl::UninstallSdlBackend();
}

// The 2-D path: a frame locked and written whole each time, of which only some rows differ, is
// sent to the window in parts; the window must show every frame exactly, also after it was resized.
TEST(DirectDrawInSdlWindow, FramesWrittenWholeShowExactlyAlsoAfterAResize)
{
    constexpr int kWidth = 320, kHeight = 240;
    std::string error;
    ASSERT_TRUE(platform::sdl::InstallSdlBackend(&error)) << error;
    ConfigureDisplayFromBackend();
    {
        std::unique_ptr<platform::Window> window
            = platform::GetBackend().CreateWindow(kWidth, kHeight, L"Brakken", &error);
        ASSERT_NE(window, nullptr) << error;
        window->Show(platform::ShowCommand::Show);
        std::unique_ptr<platform::Presenter> presenter = platform::GetBackend().CreatePresenter(*window, &error);
        ASSERT_NE(presenter, nullptr) << error;
        PrimaryPresentation presentation(*presenter);
        // The window's own SDL renderer, fetched so that the test can read back what was really
        // drawn instead of what the presentation believes it sent.
        SDL_Renderer* renderer = SDL_GetRenderer(static_cast<platform::sdl::SdlWindow&>(*window).Handle());

        DirectDraw* draw = nullptr;
        ASSERT_EQ(LookUpDirectDrawCreateEx()(nullptr, &draw, InterfaceId::DirectDraw7, nullptr), DD_OK);
        ASSERT_EQ(draw->SetCooperativeLevel(window.get(), DDSCL_NORMAL), DD_OK);
        Surface* primary = nullptr;
        Surface* frame = nullptr;
        MakePrimaryAndFrame(draw, kWidth, kHeight, &primary, &frame);
        ASSERT_FALSE(HasFatalFailure());
        // This test works at the primary's top left corner instead of the window's position. That
        // is enough, since the blit and the source rectangle use the same area.
        const DDRect client{0, 0, kWidth, kHeight};

        // seed and spot are the whole state of the picture. The steps change them through their
        // captures, and the loop below draws from them.
        uint32_t seed = 1;
        // An empty rectangle: no x is both >= 0 and < 0, so the first frames have no white spot.
        DDRect spot{0, 0, 0, 0};
        // The window system answers a size change later, through events. A hundred pumps with 5 ms
        // between them give it at least half a second before the test goes on.
        auto resize = [&](int width, int height) {
            SDL_SetWindowSize(static_cast<platform::sdl::SdlWindow&>(*window).Handle(), width, height);
            for (int i = 0; i < 100; ++i) {
                window->Pump();
                SDL_Delay(5);
            }
        };
        // The order matters, since each frame is judged against what the window showed before:
        // first a new picture, then the same again, a few changed rows, two separate groups of
        // rows, a wholly new pattern, and an unchanged picture after a resize.
        const std::vector<std::pair<const char*, std::function<void()>>> steps = {
            {"First", [] {}},
            {"Still", [] {}},
            {"Spot",
                [&] {
                    // Changes 20 pixels in each of the rows 40 to 43 and nothing else.
                    spot = {30, 40, 50, 44};
                }},
            {"SpotMoved",
                [&] {
                    // Two groups of rows differ now: 40 to 43 go back to the pattern, and 200 to
                    // 229 get a white strip 10 pixels wide.
                    spot = {200, 200, 210, 230};
                }},
            {"Everything", [&] { seed = 5; }},
            {"AfterALargerWindow",
                [&] {
                    // A frame is presented at 420 x 300 and the old size comes back. The picture
                    // drawn next equals that of the step before, so comparing frames alone would
                    // find nothing to send, yet the window must still show it whole.
                    resize(kWidth + 100, kHeight + 60);
                    ASSERT_TRUE(presentation.Present(true));
                    resize(kWidth, kHeight);
                }},
            {"StillAtLast", [] {}},
        };
        for (const auto& [name, change] : steps) {
            change();
            SurfaceDesc2 locked;
            ASSERT_EQ(frame->Lock(nullptr, &locked, DDLOCK_WAIT, nullptr), DD_OK);
            // The pixel size comes from the locked surface, so the loop does not assume four
            // bytes.
            const int bytes = BytesPerPixel(locked.ddpfPixelFormat);
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x) {
                    const bool white = x >= spot.left && x < spot.right && y >= spot.top && y < spot.bottom;
                    // A gradient in which neighbouring pixels differ: x = 1, y = 0 gives 0x010305
                    // with seed 1 and 0x050F19 with seed 5. Sums may run into the top byte, which
                    // the comparison masks out. The largest is just under 500 million and still
                    // fits 32 bits.
                    const uint32_t v = white ? 0x00FFFFFFu : (uint32_t(x) * 0x010305u + uint32_t(y) * 0x050100u) * seed;
                    // Rows are lPitch bytes apart, which may be more than kWidth * bytes, so the
                    // address is built from the pitch.
                    std::memcpy(static_cast<uint8_t*>(locked.lpSurface) + y * locked.lPitch + x * bytes, &v,
                        static_cast<size_t>(bytes));
                }
            frame->Unlock(nullptr);
            window->Pump();
            ASSERT_EQ(primary->Blt(&client, frame, nullptr, DDBLT_WAIT, nullptr), DD_OK) << name;
            presentation.SetSourceRect(&client);
            ASSERT_TRUE(presentation.Present(true)) << name;

            platform::FrameBuffer expected;
            // The expected picture is read from the frame surface rather than computed again, so
            // whatever its pixel format does to the colours is part of the expectation.
            ASSERT_TRUE(frame->ReadRect(client, expected));
            std::vector<uint32_t> shown(static_cast<size_t>(kWidth) * kHeight);
            // A null rectangle reads the whole target. RGB888 takes four bytes a pixel in SDL,
            // hence the row length of kWidth * 4.
            ASSERT_EQ(SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB888, shown.data(), kWidth * 4), 0)
                << SDL_GetError();
            // Differences are counted so that a bad frame gives one message with its step's name
            // instead of up to 76800.
            size_t differing = 0;
            for (size_t i = 0; i < shown.size(); ++i)
                differing += (shown[i] & 0x00FFFFFFu) != (expected.pixels[i] & 0x00FFFFFFu);
            EXPECT_EQ(differing, 0u) << name;
        }
        frame->Release();
        primary->Release();
        draw->Release();
    }
    ResetDisplayEnvironment();
    platform::sdl::UninstallSdlBackend();
}

} // namespace
