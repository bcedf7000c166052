/*
 * Overridden drawing operations append a Call to mCalls instead of changing pixels, so the list
 * keeps them in the order they arrived. A test draws onto the image, then reads mCalls directly or
 * picks out one operation with Only. DrawRect is recorded as such only on request and otherwise
 * goes to the base class. Source image pointers are not kept, so a record cannot tell which image
 * was drawn.
 */
#pragma once

// An image that records the operations it receives, for checking what the
// drawing context forwards.

#include "engine/graphics/Image.h"

#include <string>
#include <vector>

class RecordingImage : public Engine::Image {
public:
    // One shape serves all operations, and a field that an override does not set keeps its
    // default. The designated initializers below must follow the declaration order, so moving a
    // field here stops them compiling.
    struct Call {
        std::string mOp{};
        Engine::Rect mRect{}; // fill rect, or destination for blits
        Engine::Rect mSrc{}; // source rect of blits
        Engine::Rect mClip{};
        float mX = 0, mY = 0;
        double mAngle = 0;
        Engine::Color mColor{};
        // Stored as a draw mode by FillRect, DrawLine and Blit only; zero in the other blits'
        // records does not mean that mode 0 was passed.
        int mDrawMode = 0;
        // The fast argument of the stretched blits, or the blend argument of the matrix and
        // triangle blits.
        bool mFlag = false;
    };
    std::vector<Call> mCalls;

    RecordingImage(int width, int height)
    {
        mWidth = width;
        mHeight = height;
    }

    // Returns copies in arrival order, or an empty vector if none match. The whole name is
    // compared, so "Blit" does not pick up "BlitRotated".
    std::vector<Call> Only(const std::string& op) const
    {
        std::vector<Call> out;
        for (const Call& c : mCalls)
            if (c.mOp == op)
                out.push_back(c);
        return out;
    }

    // Each override records one call with the fields it fills (in the order Call declares them).
    void FillRect(const Engine::Rect& rect, const Engine::Color& color, int drawMode) override
    {
        mCalls.push_back({.mOp = "FillRect", .mRect = rect, .mColor = color, .mDrawMode = drawMode});
    }
    void DrawRect(const Engine::Rect& rect, const Engine::Color& color, int drawMode) override
    {
        // Without the flag, any overridden operation the base class calls on this image is
        // recorded under its own name.
        if (mRecordDrawRect) {
            mCalls.push_back({.mOp = "DrawRect", .mRect = rect, .mColor = color});
            return;
        }
        Image::DrawRect(rect, color, drawMode);
    }
    void DrawLine(double x1, double y1, double x2, double y2, const Engine::Color& color, int drawMode) override
    {
        // The width and height slots hold the second end point, not an extent. Casts drop
        // fractions: (1, 2) to (10.7, 5) is kept as (1, 2, 10, 5).
        Engine::Rect ends(static_cast<int>(x1), static_cast<int>(y1), static_cast<int>(x2), static_cast<int>(y2));
        mCalls.push_back({.mOp = "DrawLine", .mRect = ends, .mColor = color, .mDrawMode = drawMode});
    }
    void Blit(Engine::Image*, int x, int y, const Engine::Rect& src, const Engine::Color& color, int drawMode) override
    {
        mCalls.push_back({.mOp = "Blit",
            .mRect = Engine::Rect(x, y, src.mWidth, src.mHeight),
            .mSrc = src,
            .mColor = color,
            .mDrawMode = drawMode});
    }
    void BlitAtFloat(Engine::Image*, float x, float y, const Engine::Rect& src, const Engine::Rect& clip,
        const Engine::Color& color, int) override
    {
        mCalls.push_back({.mOp = "BlitAtFloat", .mSrc = src, .mClip = clip, .mX = x, .mY = y, .mColor = color});
    }
    void BlitRotated(Engine::Image*, float x, float y, const Engine::Rect& src, const Engine::Rect& clip,
        const Engine::Color& color, int, double angle, float cx, float cy) override
    {
        // Doubling keeps half-pixel centres exact in integers: cx 2.5 is stored as 5, while 2.3
        // becomes 4.
        mCalls.push_back({.mOp = "BlitRotated",
            .mRect = Engine::Rect(static_cast<int>(cx * 2), static_cast<int>(cy * 2), 0, 0), // centre, doubled
            .mSrc = src,
            .mClip = clip,
            .mX = x,
            .mY = y,
            .mAngle = angle,
            .mColor = color});
    }
    void BlitStretched(Engine::Image*, const Engine::Rect& dest, const Engine::Rect& src, const Engine::Rect& clip,
        const Engine::Color& color, int, bool fast) override
    {
        mCalls.push_back(
            {.mOp = "BlitStretched", .mRect = dest, .mSrc = src, .mClip = clip, .mColor = color, .mFlag = fast});
    }
    void BlitMatrix(Engine::Image*, float x, float y, const Engine::Matrix3&, const Engine::Rect& clip,
        const Engine::Color& color, int, const Engine::Rect& src, bool blend) override
    {
        // The matrix is not recorded, so only the position, source, clip, colour and blend can be
        // checked.
        mCalls.push_back(
            {.mOp = "BlitMatrix", .mSrc = src, .mClip = clip, .mX = x, .mY = y, .mColor = color, .mFlag = blend});
    }
    void BlitTexturedTriangles(Engine::Image*, const Engine::TexturedVertex*, int count, const Engine::Rect& clip,
        const Engine::Color& color, int, float tx, float ty, bool blend) override
    {
        // The triangle count is kept in the draw-mode field.
        mCalls.push_back({.mOp = "BlitTexturedTriangles",
            .mClip = clip,
            .mX = tx,
            .mY = ty,
            .mColor = color,
            .mDrawMode = count,
            .mFlag = blend});
    }
    void BlitMirrored(Engine::Image*, int x, int y, const Engine::Rect& src, const Engine::Color& color, int) override
    {
        mCalls.push_back({.mOp = "BlitMirrored",
            .mRect = Engine::Rect(x, y, src.mWidth, src.mHeight),
            .mSrc = src,
            .mColor = color});
    }
    void BlitStretchedMirrored(Engine::Image*, const Engine::Rect& dest, const Engine::Rect& src,
        const Engine::Rect& clip, const Engine::Color& color, int, bool fast) override
    {
        mCalls.push_back({.mOp = "BlitStretchedMirrored",
            .mRect = dest,
            .mSrc = src,
            .mClip = clip,
            .mColor = color,
            .mFlag = fast});
    }

    // Set this before drawing, since it is read at each DrawRect call.
    bool mRecordDrawRect = false;
};
