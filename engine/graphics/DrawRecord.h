#pragma once
// Where the drawing on the display's screen image went, so that the presentation and the
// field's kept bottom redo only that. Draws note their areas (NotedDraw); the image counts
// every draw on its surface side and the surface numbers its locks, so a draw that wrote
// without a note, or a lock taken by anyone else, is seen, and the frame then counts as written
// everywhere. At each presentation the record tells the surface what its locks wrote.
#include "engine/types/Rect.h"
#include "platform/DirectDrawTypes.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform::dd {
class Surface;
}

namespace Engine {

class DDImage;
class Image;

class DrawRecord {
public:
    // Records the draws on `image` (its surface as it is now), or none (null).
    void Attach(DDImage* image);
    // The record of `image`'s draws: the screen's own while it is recorded; null otherwise.
    static DrawRecord* Of(Image* image);

    // A draw starts: every write before it must have been noted.
    void Before();
    // The draw just made wrote nothing outside `area`.
    void After(const Rect& area);

    // Outside the image's locks: tells the surface what its locks wrote since the last telling
    // (everything when the record cannot tell), before the surface is read. With `changedOnly`,
    // of the draws' rectangles only the parts whose pixels changed since the last such telling
    // are told: for a presentation that copies on all it is told, where the draws cover much of
    // the screen with what it showed already.
    void Tell(bool changedOnly = false);
    // Whether the last telling was of the draws' own rectangles (else: everything).
    bool Told() const { return mTold; }
    // Ends the frame at its presentation.
    void EndFrame();

    // A point in the draws, taken just after a draw.
    struct Mark {
        uint64_t frame = 0;
        size_t index = 0;
    };
    Mark Now() const { return {mFrame, mNotes.size()}; }
    // A few rectangles holding everything written on the image since `mark` (in this frame or
    // the last); false when the record cannot tell.
    bool DrawnSince(const Mark& mark, std::vector<Rect>& out) const;

    // Adds `r` to `rects`, joined with the one it grows least when there would be more than
    // `most`; empty ones are left out.
    static void Gather(std::vector<Rect>& rects, const Rect& r, size_t most);

    // Compares the rows of `area` of the pixels `now` with those of `kept` (both `pitch` bytes a
    // row, `bytesPerPixel` each), copies each differing row's span from its first to its last
    // differing pixel into `kept`, and gathers those spans into `changed`.
    static void KeepChanges(const uint8_t* now, uint8_t* kept, size_t pitch, int bytesPerPixel, const Rect& area,
        std::vector<Rect>& changed, size_t most);

private:
    // The image's draws and the surface's locks so far.
    struct Token {
        uint64_t writes = 0;
        uint64_t locks = 0;
    };
    static constexpr size_t kMostRects = 16;
    // The image still draws on the surface it had when attached.
    bool Live() const;
    // Whether every write so far is noted: the image's draws all counted by notes, and every lock
    // since the frame began the image's own.
    bool Accounted(const Token& now) const;

    DDImage* mImage = nullptr;
    platform::dd::Surface* mSurface = nullptr;
    uint64_t mCovered = 0; // the image's draws counted by notes
    uint64_t mSeenLocks = 0; // the surface's locks known to be the image's own
    uint64_t mFirstLock = 0; // the first lock since the last telling
    bool mSound = false; // every write since the last telling is noted
    bool mFrameSound = false; // every write of this frame is noted
    bool mPrevSound = false; // the same of the last frame
    bool mTold = false;
    uint64_t mFrame = 1;
    // This frame's notes and the last frame's; writes onto the surface by others (copies, the
    // cursor's background) join them at each telling.
    std::vector<Rect> mNotes;
    std::vector<Rect> mPrevNotes;
    size_t mToldNotes = 0; // this frame's notes told so far
    uint64_t mSurfaceMark = 0; // the surface's log just after the last telling
    // The surface's pixels as they were at the last telling (when mKeptValid), for the tellings
    // of changes only: a screen drawn again the same in every frame (a still level under a layer
    // drawn over all of it) is then copied, converted and sent to the window nowhere. What others
    // wrote in between is brought over at each telling.
    std::vector<uint8_t> mKept;
    bool mKeptValid = false;
    bool mNarrowed = false; // the last telling was to tell changes only, and sound
    // The rectangles to tell for `drawn` (the draws'), and mKept brought up to date, with the
    // others' writes `logged`; `narrow`: mKept held the last telling's pixels and every write
    // since is in `drawn` or `logged`.
    std::vector<Rect> KeepTelling(
        const std::vector<Rect>& drawn, const std::vector<platform::dd::DDRect>& logged, bool narrow);
};

// Notes one draw on an image: made before the draw with the area it may write, it notes the
// draw when it goes. Does nothing for an image that is not recorded.
class NotedDraw {
public:
    NotedDraw(Image* image, const Rect& area);
    ~NotedDraw();
    NotedDraw(const NotedDraw&) = delete;
    NotedDraw& operator=(const NotedDraw&) = delete;

private:
    DrawRecord* mRecord;
    Rect mArea;
};

} // namespace Engine
