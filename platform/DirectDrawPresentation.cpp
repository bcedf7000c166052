#include "platform/DirectDrawPresentation.h"

#include "platform/Backend.h"
#include "platform/DirectDraw.h"
#include "platform/DirectDrawEnvironment.h"
#include "platform/Folders.h"

namespace platform::dd {

PrimaryPresentation::PrimaryPresentation(Presenter& presenter) : mPresenter(presenter)
{
    SetPresentListener([this] { mDirty = true; });
}

PrimaryPresentation::~PrimaryPresentation() { SetPresentListener(nullptr); }

void PrimaryPresentation::SetSourceRect(const DDRect* rect)
{
    mWhole = rect == nullptr;
    if (rect)
        mSource = *rect;
    mDirty = true;
}

bool PrimaryPresentation::Present(bool force)
{
    if (!force && !mDirty.exchange(false))
        return true;
    mDirty = false;
    Surface* primary = AcquirePrimary();
    if (!primary)
        return false;
    const bool locked = primary->IsLocked();
    const bool shown = PresentSurface(primary, mWhole ? nullptr : &mSource);
    primary->Release();
    if (!shown && locked)
        mDirty = true; // locked right now: try again next time
    return shown;
}

const FrameBuffer& PrimaryPresentation::LastFrame() const
{
    if (mColour) {
        mFrame = FrameBuffer(mColour->width, mColour->height, mColour->xrgb);
        mRead = &mFrame;
        mColour.reset();
    }
    return mRead ? *mRead : mFrame;
}

bool PrimaryPresentation::PresentSurface(Surface* surface, const DDRect* source)
{
    if (!surface)
        return false;
    const DDRect rect = source ? *source : DDRect{0, 0, surface->Width(), surface->Height()};
    // A presenter that keeps the frame in memory has it converted there, which spares copying
    // the changed parts once more; ours is kept only for presenters that keep none.
    FrameBuffer* kept = mPresenter.KeptFrame();
    FrameBuffer& frame = kept ? *kept : mFrame;
    // Shown by someone else in between, the presenter holds another picture: all of this one goes.
    const bool shownElsewhere = mPresenter.PresentedFrames() != mShownAt;
    // Until a frame of this size has been read, a picture of one colour (the black of the start,
    // before any screen draws) goes to the presenter as that colour: nothing is converted or
    // copied, and the frame's pixels are made only if someone asks for them.
    uint32_t colour = 0;
    if (!kept && (frame.width != rect.Width() || frame.height != rect.Height())
        && surface->ReadOneColour(rect, colour)) {
        if (!mPresenter.PresentColour(colour, rect.Width(), rect.Height())) {
            mShownAt = ~uint64_t{0};
            return false;
        }
        mColour = ColourFrame{colour, rect.Width(), rect.Height()};
        mRead = nullptr;
        mMark = {};
        mShownAt = mPresenter.PresentedFrames();
        return true;
    }
    mColour.reset();
    if (shownElsewhere && kept)
        mMark = {}; // and that picture is what the frame is read into: it is read whole
    if (!surface->ReadRect(rect, frame, mMark, mChanged))
        return false;
    mRead = &frame;
    mParts.clear();
    if (shownElsewhere)
        mParts.push_back({0, 0, frame.width, frame.height});
    else
        for (const DDRect& r : mChanged)
            mParts.push_back({r.left, r.top, r.Width(), r.Height()});
    for (const DDRect& r : mChanged) {
        mConvertedRows += static_cast<uint64_t>(r.Height());
        mConvertedPixels += static_cast<uint64_t>(r.Width()) * static_cast<uint64_t>(r.Height());
    }
    if (!mPresenter.PresentChanged(frame.View(), mParts)) {
        mShownAt = ~uint64_t{0}; // whatever the presenter holds now, the next frame goes whole
        return false;
    }
    mShownAt = mPresenter.PresentedFrames();
    return true;
}

void ConfigureDisplayFromBackend()
{
    DesktopInfo desktop = GetBackend().Desktop();
    DisplayConfig config = GetDisplayConfig();
    if (desktop.bounds.width > 0 && desktop.bounds.height > 0) { // else keep the size it has
        config.desktopWidth = desktop.bounds.width;
        config.desktopHeight = desktop.bounds.height;
    }
    if (desktop.bitsPerPixel == 16)
        config.desktopLayout = Layout::RGB565;
    else if (desktop.bitsPerPixel == 32 || desktop.bitsPerPixel == 24)
        config.desktopLayout = Layout::XRGB8888;
    config.refreshRate = desktop.refreshRate > 0 ? static_cast<uint32_t>(desktop.refreshRate) : 0;
    // The software 3-D device is part of the program: its driver file is the program's own.
    config.adapter.szDriver = ProgramPath();
    config.adapter.driverYear = 0;
    ResetDisplayEnvironment(config);
}

} // namespace platform::dd
