// The DirectDraw-shaped display shown in an SDL window (run under a virtual display).
#include "platform/DirectDrawPresentation.h"

#include "platform/Backend.h"
#include "platform/DirectDraw.h"
#include "platform/DirectDrawEnvironment.h"
#include "platform/sdl/SdlBackend.h"

#include <gtest/gtest.h>

using namespace platform::dd;

namespace {

TEST(DirectDrawInSdlWindow, OpensTheDisplayAndPresentsThreeFrames)
{
    std::string error;
    ASSERT_TRUE(platform::sdl::InstallSdlBackend(&error)) << error;
    ConfigureDisplayFromBackend();
    {
        std::unique_ptr<platform::Window> window = platform::GetBackend().CreateWindow(320, 240, L"Brakken", &error);
        ASSERT_NE(window, nullptr) << error;
        window->Show(platform::ShowCommand::Show);
        std::unique_ptr<platform::Presenter> presenter = platform::GetBackend().CreatePresenter(*window, &error);
        ASSERT_NE(presenter, nullptr) << error;
        PrimaryPresentation presentation(*presenter);

        DirectDraw* draw = nullptr;
        ASSERT_EQ(LookUpDirectDrawCreateEx()(nullptr, &draw, InterfaceId::DirectDraw7, nullptr), DD_OK);
        ASSERT_EQ(draw->SetCooperativeLevel(window.get(), DDSCL_NORMAL), DD_OK);
        SurfaceDesc2 desc;
        desc.dwFlags = DDSD_CAPS;
        desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
        Surface* primary = nullptr;
        ASSERT_EQ(draw->CreateSurface(&desc, &primary, nullptr), DD_OK);
        desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
        desc.dwWidth = 320;
        desc.dwHeight = 240;
        desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
        Surface* frame = nullptr;
        ASSERT_EQ(draw->CreateSurface(&desc, &frame, nullptr), DD_OK);
        Clipper* clipper = nullptr;
        ASSERT_EQ(draw->CreateClipper(0, &clipper, nullptr), DD_OK);
        clipper->SetHWnd(0, window.get());
        primary->SetClipper(clipper);
        clipper->Release();

        platform::WindowPoint origin = window->Position();
        DDRect client{origin.x, origin.y, origin.x + 320, origin.y + 240};
        presentation.SetSourceRect(&client);
        const uint32_t colours[] = {0x00FF0000, 0x0000FF00, 0x000000FF};
        for (uint32_t colour : colours) {
            window->Pump();
            BltFx fill;
            fill.dwFillColor = colour;
            ASSERT_EQ(frame->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fill), DD_OK);
            ASSERT_EQ(primary->Blt(&client, frame, nullptr, DDBLT_WAIT, nullptr), DD_OK);
            EXPECT_TRUE(presentation.Present());
            EXPECT_EQ(presentation.LastFrame().At(160, 120), colour);
        }
        EXPECT_EQ(presenter->PresentedFrames(), 3u);
        frame->Release();
        primary->Release();
        draw->Release();
    }
    ResetDisplayEnvironment();
    platform::sdl::UninstallSdlBackend();
}

} // namespace
