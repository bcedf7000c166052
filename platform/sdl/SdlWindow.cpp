#include "platform/sdl/SdlWindow.h"

#include "platform/CodePage.h"
#include "platform/sdl/SdlKeyTable.h"
#include "platform/sdl/SdlX11.h"

#include <algorithm>

namespace platform::sdl {

uint32_t EventWindowId(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_WINDOWEVENT:
        return event.window.windowID;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        return event.key.windowID;
    case SDL_TEXTINPUT:
        return event.text.windowID;
    case SDL_TEXTEDITING:
        return event.edit.windowID;
    case SDL_MOUSEMOTION:
        return event.motion.windowID;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        return event.button.windowID;
    case SDL_MOUSEWHEEL:
        return event.wheel.windowID;
    default:
        return 0;
    }
}

namespace {

SDL_SystemCursor ToSdlCursor(SystemCursor cursor)
{
    switch (cursor) {
    case SystemCursor::Hand:
        return SDL_SYSTEM_CURSOR_HAND;
    case SystemCursor::IBeam:
        return SDL_SYSTEM_CURSOR_IBEAM;
    case SystemCursor::No:
        return SDL_SYSTEM_CURSOR_NO;
    case SystemCursor::SizeAll:
        return SDL_SYSTEM_CURSOR_SIZEALL;
    case SystemCursor::SizeNESW:
        return SDL_SYSTEM_CURSOR_SIZENESW;
    case SystemCursor::SizeNS:
        return SDL_SYSTEM_CURSOR_SIZENS;
    case SystemCursor::SizeNWSE:
        return SDL_SYSTEM_CURSOR_SIZENWSE;
    case SystemCursor::SizeWE:
        return SDL_SYSTEM_CURSOR_SIZEWE;
    case SystemCursor::Wait:
        return SDL_SYSTEM_CURSOR_WAIT;
    case SystemCursor::AppStarting:
        return SDL_SYSTEM_CURSOR_WAITARROW;
    case SystemCursor::Cross:
        return SDL_SYSTEM_CURSOR_CROSSHAIR;
    default:
        return SDL_SYSTEM_CURSOR_ARROW;
    }
}

// An SDL surface over the picture's pixels: with alpha when any top byte is set, else opaque.
SDL_Surface* SurfaceOver(const FrameView& image)
{
    bool anyAlpha = false;
    for (int y = 0; y < image.height && !anyAlpha; ++y)
        for (int x = 0; x < image.width; ++x)
            if (image.Row(y)[x] >> 24) {
                anyAlpha = true;
                break;
            }
    return SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(image.pixels), image.width, image.height, 32,
        image.pitch, anyAlpha ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGB888);
}

} // namespace

std::unique_ptr<SdlWindow> SdlWindow::Create(int width, int height, const std::wstring& title, std::string* error)
{
    if (width <= 0 || height <= 0) {
        if (error)
            *error = "cannot create a window of " + std::to_string(width) + " x " + std::to_string(height);
        return nullptr;
    }
    std::unique_ptr<SdlWindow> window(new SdlWindow());
    window->mSize = {width, height};
    window->mTitle = title;
    window->mWindow = SDL_CreateWindow(
        WideToUtf8(title).c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, SDL_WINDOW_HIDDEN);
    if (!window->mWindow) {
        if (error)
            *error = std::string("cannot create the window: ") + SDL_GetError();
        return nullptr;
    }
    window->mId = SDL_GetWindowID(window->mWindow);
    // The software renderer starts in a fraction of the time of an accelerated one (see the
    // back end's hints); the frame is copied and scaled once per present either way.
    window->mRenderer = SDL_CreateRenderer(window->mWindow, -1, SDL_RENDERER_SOFTWARE);
    if (!window->mRenderer)
        window->mRenderer = SDL_CreateRenderer(window->mWindow, -1, 0);
    if (!window->mRenderer) {
        if (error)
            *error = std::string("cannot create a renderer for the window: ") + SDL_GetError();
        return nullptr;
    }
    SDL_RendererInfo info;
    window->mSurfaceKeepsPicture
        = SDL_GetRendererInfo(window->mRenderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    SDL_StartTextInput();
    return window;
}

SdlWindow::~SdlWindow()
{
    if (mCapture)
        SDL_CaptureMouse(SDL_FALSE);
    if (mTexture)
        SDL_DestroyTexture(mTexture);
    if (mRenderer)
        SDL_DestroyRenderer(mRenderer);
    if (mWindow)
        SDL_DestroyWindow(mWindow);
    if (mCursor == SystemCursor::Hidden || !CursorDisplayed())
        SDL_ShowCursor(SDL_ENABLE);
    if (mColorCursor || !mSystemCursors.empty())
        SDL_SetCursor(SDL_GetDefaultCursor());
    for (auto& [kind, cursor] : mSystemCursors)
        SDL_FreeCursor(cursor);
    if (mColorCursor)
        SDL_FreeCursor(mColorCursor);
}

void SdlWindow::Show(ShowCommand command)
{
    mShownDue = true;
    switch (command) {
    case ShowCommand::Hide:
        SDL_HideWindow(mWindow);
        break;
    case ShowCommand::Show:
        SDL_ShowWindow(mWindow);
        SDL_RaiseWindow(mWindow);
        break;
    case ShowCommand::ShowNoActivate:
        SDL_ShowWindow(mWindow);
        break;
    case ShowCommand::Minimize:
        SDL_MinimizeWindow(mWindow);
        break;
    case ShowCommand::Restore:
        SDL_ShowWindow(mWindow);
        SDL_RestoreWindow(mWindow);
        break;
    }
}

bool SdlWindow::IsVisible() const { return SDL_GetWindowFlags(mWindow) & SDL_WINDOW_SHOWN; }
bool SdlWindow::IsMinimized() const { return SDL_GetWindowFlags(mWindow) & SDL_WINDOW_MINIMIZED; }
bool SdlWindow::HasFocus() const { return SDL_GetWindowFlags(mWindow) & SDL_WINDOW_INPUT_FOCUS; }
void SdlWindow::BringToFront() { SDL_RaiseWindow(mWindow); }

bool SdlWindow::SetFullScreen(bool on)
{
    if (SDL_SetWindowFullscreen(mWindow, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        return false;
    mFullScreen = on;
    if (on)
        CoverDisplayWithoutWindowManager(mWindow);
    if (!on) {
        // Back to the picture's size, also when the window had been maximised before.
        if (SDL_GetWindowFlags(mWindow) & SDL_WINDOW_MAXIMIZED)
            SDL_RestoreWindow(mWindow);
        SDL_SetWindowSize(mWindow, mSize.width, mSize.height);
    }
    // The mouse maps through the window's real size from now on, not through the one it had.
    mShownDue = true;
    mOutput = {};
    mWholeCopyDue = true;
    return true;
}

void SdlWindow::SetClientSize(int width, int height)
{
    if (width <= 0 || height <= 0)
        return;
    mSize = {width, height};
    if (!mFullScreen) {
        SDL_SetWindowSize(mWindow, width, height);
        mShownDue = true;
    }
}

WindowPoint SdlWindow::Position() const
{
    WindowPoint p;
    SDL_GetWindowPosition(mWindow, &p.x, &p.y);
    return p;
}

void SdlWindow::SetPosition(int x, int y) { SDL_SetWindowPosition(mWindow, x, y); }

FrameInsets SdlWindow::Borders() const
{
    FrameInsets insets;
    if (SDL_GetWindowBordersSize(mWindow, &insets.top, &insets.left, &insets.bottom, &insets.right) != 0)
        return {};
    return insets;
}

void SdlWindow::SetMaximizeBox(bool on)
{
    // Desktops offer maximising only for resizable windows; any size is letterboxed.
    SDL_SetWindowResizable(mWindow, on ? SDL_TRUE : SDL_FALSE);
}

void SdlWindow::SetTitle(const std::wstring& title)
{
    mTitle = title;
    SDL_SetWindowTitle(mWindow, WideToUtf8(title).c_str());
}

void SdlWindow::SetCapture(bool on)
{
    if (on == mCapture)
        return;
    // Capture needs the input focus; without it the request is kept so that the release matches.
    SDL_CaptureMouse(on ? SDL_TRUE : SDL_FALSE);
    mCapture = on;
}

WindowSize SdlWindow::OutputSize() const
{
    // The renderer draws no farther than its own output, which follows SDL's idea of the size.
    WindowSize shown = ShownSize();
    WindowSize drawn;
    if (mRenderer && SDL_GetRendererOutputSize(mRenderer, &drawn.width, &drawn.height) == 0) {
        shown.width = std::min(shown.width, drawn.width);
        shown.height = std::min(shown.height, drawn.height);
    }
    return shown;
}

WindowSize SdlWindow::ShownSize() const
{
    if (!mShownDue)
        return mShown;
    mShown = ShownWindowSize(mWindow);
    WindowSize known;
    SDL_GetWindowSize(mWindow, &known.width, &known.height);
    mShownDue = mShown != known;
    return mShown;
}

WindowPoint SdlWindow::ToClient(int windowX, int windowY) const
{
    // Mouse points map through the letterbox the last frame was shown in.
    if (mOutput.width <= 0 || mOutput.height <= 0)
        mOutput = OutputSize();
    const WindowSize output = mOutput;
    if (output == mSize)
        return {windowX, windowY};
    return OutputToPicture(LetterboxRect(output, mSize), mSize, windowX, windowY);
}

WindowPoint SdlWindow::CursorPosition() const
{
    int gx = 0, gy = 0, wx = 0, wy = 0;
    SDL_GetGlobalMouseState(&gx, &gy);
    SDL_GetWindowPosition(mWindow, &wx, &wy);
    return ToClient(gx - wx, gy - wy);
}

bool SdlWindow::IsMouseOver() const
{
    if (SDL_GetMouseFocus() != mWindow)
        return false;
    const WindowPoint p = CursorPosition();
    return p.x >= 0 && p.y >= 0 && p.x < mSize.width && p.y < mSize.height;
}

void SdlWindow::SetCursor(SystemCursor cursor)
{
    mCursor = cursor;
    if (cursor == SystemCursor::Hidden) {
        ApplyCursorVisibility();
        return;
    }
    SDL_Cursor*& slot = mSystemCursors[cursor];
    if (!slot)
        slot = SDL_CreateSystemCursor(ToSdlCursor(cursor));
    if (slot)
        SDL_SetCursor(slot);
    ApplyCursorVisibility();
}

void SdlWindow::OnCursorDisplayChanged(bool) { ApplyCursorVisibility(); }

void SdlWindow::ApplyCursorVisibility()
{
    SDL_ShowCursor(CursorDisplayed() && mCursor != SystemCursor::Hidden ? SDL_ENABLE : SDL_DISABLE);
}

bool SdlWindow::SetColorCursor(const FrameView& image, int hotX, int hotY)
{
    if (!image.IsValid())
        return false;
    SDL_Surface* surface = SurfaceOver(image);
    if (!surface)
        return false;
    SDL_Cursor* cursor = SDL_CreateColorCursor(surface, hotX, hotY);
    SDL_FreeSurface(surface);
    if (!cursor)
        return false;
    SDL_SetCursor(cursor);
    if (mColorCursor)
        SDL_FreeCursor(mColorCursor);
    mColorCursor = cursor;
    mCursor = SystemCursor::Arrow;
    ApplyCursorVisibility();
    return true;
}

void SdlWindow::SetIcon(const FrameView& image)
{
    if (!image.IsValid())
        return;
    if (SDL_Surface* surface = SurfaceOver(image)) {
        SDL_SetWindowIcon(mWindow, surface);
        SDL_FreeSurface(surface);
    }
}

void SdlWindow::PostUnlessQueued(uint32_t message)
{
    if (!IsQueued(message))
        PostMessage(message);
}

void SdlWindow::PumpEvents()
{
    SDL_Event event;
    while (SDL_PollEvent(&event))
        HandleEvent(event);
}

bool SdlWindow::WaitForEvents(uint32_t milliseconds)
{
    SDL_WaitEventTimeout(nullptr, static_cast<int>(std::min<uint32_t>(milliseconds, 10)));
    return true;
}

void SdlWindow::HandleEvent(const SDL_Event& event)
{
    const uint32_t id = EventWindowId(event);
    if (id != 0 && id != mId)
        return;
    InputTranslator& input = Input();
    switch (event.type) {
    case SDL_QUIT:
        // A signal or the session asks the program to end: the session-end record, which shuts
        // down without questions.
        if (!mEndRequested)
            PostMessage(WM_ENDSESSION, 1, 0);
        mEndRequested = true;
        break;
    case SDL_WINDOWEVENT:
        HandleWindowEvent(event.window);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        const VirtualKey key = VirtualKeyFromSdl(event.key.keysym.scancode, event.key.keysym.sym, event.key.keysym.mod);
        if (!key.vk)
            break;
        PostMessages(
            event.type == SDL_KEYDOWN ? input.KeyDown(key.vk, key.extended) : input.KeyUp(key.vk, key.extended));
        break;
    }
    case SDL_TEXTINPUT:
        PostMessages(input.Text(Utf8ToWide(event.text.text)));
        break;
    case SDL_MOUSEMOTION: {
        const WindowPoint p = ToClient(event.motion.x, event.motion.y);
        PostMessages(input.MouseMove(p.x, p.y));
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        MouseButton button;
        switch (event.button.button) {
        case SDL_BUTTON_LEFT:
            button = MouseButton::Left;
            break;
        case SDL_BUTTON_RIGHT:
            button = MouseButton::Right;
            break;
        case SDL_BUTTON_MIDDLE:
            button = MouseButton::Middle;
            break;
        default:
            return;
        }
        const WindowPoint p = ToClient(event.button.x, event.button.y);
        PostMessages(input.MouseButtonEvent(button, event.type == SDL_MOUSEBUTTONDOWN, event.button.clicks, p.x, p.y));
        break;
    }
    case SDL_MOUSEWHEEL: {
        int notches = event.wheel.y;
        if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED)
            notches = -notches;
        int gx = 0, gy = 0;
        SDL_GetGlobalMouseState(&gx, &gy);
        PostMessages(input.MouseWheel(notches, gx, gy));
        break;
    }
    default:
        break;
    }
}

void SdlWindow::HandleWindowEvent(const SDL_WindowEvent& event)
{
    // Whatever happened to the window, its size on the display may have come with it.
    mShownDue = true;
    switch (event.event) {
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_HIDDEN:
    case SDL_WINDOWEVENT_RESIZED:
        mWholeCopyDue = true; // the window's surface may have been made anew
        break;
    case SDL_WINDOWEVENT_CLOSE:
        PostMessage(WM_CLOSE, 0, 0);
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        PostActivation(true);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        // SDL releases the held keys before this; anything it missed is forgotten, so that a
        // stale Alt cannot turn the next keys into system keys.
        Input().ForgetKeys();
        PostActivation(false);
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        mWholeCopyDue = true;
        PostMessage(WM_SIZE, SIZE_MINIMIZED, 0);
        break;
    case SDL_WINDOWEVENT_MAXIMIZED:
        mWholeCopyDue = true;
        PostMessage(WM_SIZE, SIZE_MAXIMIZED, MakeLParam(mSize.width, mSize.height));
        break;
    case SDL_WINDOWEVENT_RESTORED:
        mWholeCopyDue = true;
        PostMessage(WM_SIZE, SIZE_RESTORED, MakeLParam(mSize.width, mSize.height));
        break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        mOutput = {};
        mWholeCopyDue = true;
        break;
    case SDL_WINDOWEVENT_MOVED:
        PostMessage(WM_MOVE, 0, MakeLParam(event.data1, event.data2));
        break;
    case SDL_WINDOWEVENT_EXPOSED:
        mWholeCopyDue = true;
        PostUnlessQueued(WM_PAINT);
        break;
    case SDL_WINDOWEVENT_LEAVE:
        PostMessages(Input().MouseLeave());
        break;
    default:
        break;
    }
}

bool SdlWindow::SetVSync(bool on)
{
    if (!mRenderer || SDL_RenderSetVSync(mRenderer, on ? 1 : 0) != 0)
        return false;
    mVSync = on;
    return true;
}

namespace {

// Whether every pixel of the frame is `colour` (the first one); stops at the first that is not.
bool OneColour(const FrameView& frame, uint32_t& colour)
{
    colour = frame.pixels[0];
    for (int y = 0; y < frame.height; ++y) {
        const uint32_t* row = frame.Row(y);
        if (std::find_if(row, row + frame.width, [&](uint32_t pixel) { return pixel != colour; }) != row + frame.width)
            return false;
    }
    return true;
}

} // namespace

bool SdlWindow::PresentColour(uint32_t xrgb, int width, int height)
{
    if (width <= 0 || height <= 0 || !mRenderer)
        return false;
    const WindowSize output = OutputSize();
    if (output.width <= 0 || output.height <= 0) {
        mTextureHoldsFrame = false;
        return false;
    }
    const PixelRect box = LetterboxRect(output, {width, height});
    const SDL_Rect target{box.x, box.y, box.width, box.height};
    if (box != PixelRect{0, 0, output.width, output.height}) {
        SDL_SetRenderDrawColor(mRenderer, 0, 0, 0, 255);
        SDL_RenderClear(mRenderer);
    }
    SDL_SetRenderDrawColor(
        mRenderer, static_cast<Uint8>(xrgb >> 16), static_cast<Uint8>(xrgb >> 8), static_cast<Uint8>(xrgb), 255);
    SDL_RenderFillRect(mRenderer, &target);
    SDL_RenderPresent(mRenderer);
    mSentPixels += static_cast<uint64_t>(output.width) * static_cast<uint64_t>(output.height);
    mOutput = output;
    mTextureHoldsFrame = false; // the frame's picture is not in the texture
    mWholeCopyDue = false;
    return true;
}

bool SdlWindow::PresentFrame(const FrameView& frame, const std::vector<PixelRect>* changed)
{
    if (!frame.IsValid() || !mRenderer)
        return false;
    const WindowSize output = OutputSize();
    if (output.width <= 0 || output.height <= 0) {
        mTextureHoldsFrame = false; // the frame's changes are not in the texture
        return false;
    }
    const PixelRect box = LetterboxRect(output, {frame.width, frame.height});
    const bool covers = box == PixelRect{0, 0, output.width, output.height};
    const SDL_Rect target{box.x, box.y, box.width, box.height};
    // A frame of one colour scaled to the window is that colour filled: scaling it smoothly gives
    // every pixel the same colour, at the cost of a scaled copy of the whole window.
    uint32_t colour = 0;
    if ((box.width != frame.width || box.height != frame.height) && OneColour(frame, colour))
        return PresentColour(colour, frame.width, frame.height);
    if (!mTexture || mTextureWidth != frame.width || mTextureHeight != frame.height) {
        changed = nullptr; // a new texture holds nothing yet
        if (mTexture)
            SDL_DestroyTexture(mTexture);
        mTexture = SDL_CreateTexture(
            mRenderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, frame.width, frame.height);
        mTextureWidth = frame.width;
        mTextureHeight = frame.height;
        if (!mTexture)
            return false;
    }
    if (!mTextureHoldsFrame)
        changed = nullptr;
    if (!changed) {
        if (SDL_UpdateTexture(mTexture, nullptr, frame.pixels, frame.pitch) != 0)
            return false;
        mTextureHoldsFrame = true;
    } else {
        for (const PixelRect& part : *changed) {
            const SDL_Rect area{part.x, part.y, part.width, part.height};
            if (SDL_UpdateTexture(mTexture, &area, frame.Row(part.y) + part.x, frame.pitch) != 0) {
                mTextureWidth = 0; // the texture's content is unknown now: the next frame remakes it
                return false;
            }
        }
    }
    // The software renderer draws onto the window's own surface, which keeps what the last
    // present left there: a picture shown one to one over the whole window, where it was shown
    // last, needs only its changed parts copied again.
    const bool onlyChanged = changed && mSurfaceKeepsPicture && !mWholeCopyDue && covers && output == mOutput
        && box.width == frame.width && box.height == frame.height;
    mOutput = output;
    if (onlyChanged) {
        mSentParts.clear();
        uint64_t pixels = 0;
        for (const PixelRect& part : *changed) {
            const SDL_Rect area{part.x, part.y, part.width, part.height};
            SDL_RenderCopy(mRenderer, mTexture, &area, &area);
            mSentParts.push_back(area);
            pixels += static_cast<uint64_t>(part.width) * static_cast<uint64_t>(part.height);
        }
        // The software renderer's present sends the whole window surface to the display, which
        // already shows all of it but the changed parts: only those are sent. Where frames are
        // paced to the vertical blank, the renderer's present does the pacing and stays.
        if (!mVSync && SDL_RenderFlush(mRenderer) == 0
            && (mSentParts.empty()
                || SDL_UpdateWindowSurfaceRects(mWindow, mSentParts.data(), static_cast<int>(mSentParts.size()))
                    == 0)) {
            mSentPixels += pixels;
            return true;
        }
    } else {
        // The bars of a letterbox are black; a frame that covers the whole window (an opaque
        // texture) leaves nothing to clear, which spares a window-sized fill on every frame.
        if (!covers) {
            SDL_SetRenderDrawColor(mRenderer, 0, 0, 0, 255);
            SDL_RenderClear(mRenderer);
        }
        SDL_RenderCopy(mRenderer, mTexture, nullptr, &target);
        mWholeCopyDue = false;
    }
    SDL_RenderPresent(mRenderer);
    mSentPixels += static_cast<uint64_t>(output.width) * static_cast<uint64_t>(output.height);
    return true;
}

} // namespace platform::sdl
