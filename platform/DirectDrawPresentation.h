#pragma once
// The one way a frame reaches the window: the DirectDraw-shaped primary surface (or, where the
// primary cannot show a window, the frame surface itself) shown through a Presenter of the
// platform back end. Blits to the primary and flips may happen on any thread (the software
// cursor draws on the primary from its own thread): they only mark the picture as changed. The
// main thread presents, copying the visible part in the window's layout, so the window system is
// only ever called from the main thread. Pixel layouts are converted by the layer's formats, only
// where the picture changed since the last presentation.
#include "platform/DirectDraw.h"
#include "platform/DirectDrawTypes.h"
#include "platform/FrameBuffer.h"
#include "platform/Presenter.h"

#include <atomic>
#include <cstdint>
#include <optional>
#include <vector>

namespace platform::dd {

class PrimaryPresentation {
public:
    // Becomes the layer's present listener while it exists.
    explicit PrimaryPresentation(Presenter& presenter);
    ~PrimaryPresentation();
    PrimaryPresentation(const PrimaryPresentation&) = delete;
    PrimaryPresentation& operator=(const PrimaryPresentation&) = delete;

    // The part of the primary the window shows: in a window, its client rectangle on the desktop;
    // in full screen the picture's rectangle (which the presenter letterboxes); null for the
    // whole primary.
    void SetSourceRect(const DDRect* rect);
    // Whether the primary changed since the last presentation.
    bool Changed() const { return mDirty.load(); }
    // Presents the primary when it changed, or always with `force`. False when there is no
    // primary, it is locked, the source rectangle lies outside it, or the presenter failed.
    bool Present(bool force = false);
    // Presents the part `source` of `surface` (all of it when null); false as for Present.
    bool PresentSurface(Surface* surface, const DDRect* source);
    // The frame last shown in the window (made here if it was shown as one colour).
    const FrameBuffer& LastFrame() const;
    // How many rows (of any width) were converted for the window so far.
    uint64_t ConvertedRows() const { return mConvertedRows; }
    // And how many pixels.
    uint64_t ConvertedPixels() const { return mConvertedPixels; }
    Presenter& GetPresenter() { return mPresenter; }

private:
    // A frame shown as one colour, until someone asks for its pixels.
    struct ColourFrame {
        uint32_t xrgb = 0;
        int width = 0, height = 0;
    };

    Presenter& mPresenter;
    std::atomic<bool> mDirty{true};
    bool mWhole = true;
    DDRect mSource;
    mutable FrameBuffer mFrame;
    mutable const FrameBuffer* mRead = nullptr; // mFrame or the presenter's kept frame
    mutable std::optional<ColourFrame> mColour;
    // What mFrame was read from, and the presenter's count when it last showed mFrame.
    ReadMark mMark;
    uint64_t mShownAt = 0;
    std::vector<DDRect> mChanged;
    std::vector<PixelRect> mParts;
    uint64_t mConvertedRows = 0;
    uint64_t mConvertedPixels = 0;
};

// Gives the layer the desktop of the back end in use (size, colour depth and refresh rate),
// keeping the rest of its configuration.
void ConfigureDisplayFromBackend();

} // namespace platform::dd
