#pragma once

// An image that records the operations it receives, for checking what the
// drawing context forwards.

#include "engine/graphics/Image.h"

#include <string>
#include <vector>

class RecordingImage : public Engine::Image {
public:
    struct Call {
        std::string mOp;
        Engine::Rect mRect;     // fill rect, or destination for blits
        Engine::Rect mSrc;      // source rect of blits
        Engine::Rect mClip;
        float mX = 0, mY = 0;
        double mAngle = 0;
        Engine::Color mColor;
        int mDrawMode = 0;
        bool mFlag = false;
    };
    std::vector<Call> mCalls;

    RecordingImage(int width, int height)
    {
        mWidth = width;
        mHeight = height;
    }

    std::vector<Call> Only(const std::string& op) const
    {
        std::vector<Call> out;
        for (const Call& c : mCalls)
            if (c.mOp == op)
                out.push_back(c);
        return out;
    }

    void FillRect(const Engine::Rect& rect, const Engine::Color& color, int drawMode) override
    {
        Call c;
        c.mOp = "FillRect";
        c.mRect = rect;
        c.mColor = color;
        c.mDrawMode = drawMode;
        mCalls.push_back(c);
    }
    void DrawRect(const Engine::Rect& rect, const Engine::Color& color, int drawMode) override
    {
        if (mRecordDrawRect) {
            Call c;
            c.mOp = "DrawRect";
            c.mRect = rect;
            c.mColor = color;
            mCalls.push_back(c);
            return;
        }
        Image::DrawRect(rect, color, drawMode);
    }
    void DrawLine(double x1, double y1, double x2, double y2, const Engine::Color& color, int drawMode) override
    {
        Call c;
        c.mOp = "DrawLine";
        c.mRect = Engine::Rect(static_cast<int>(x1), static_cast<int>(y1), static_cast<int>(x2), static_cast<int>(y2));
        c.mColor = color;
        c.mDrawMode = drawMode;
        mCalls.push_back(c);
    }
    void Blit(Engine::Image*, int x, int y, const Engine::Rect& src, const Engine::Color& color, int drawMode) override
    {
        Call c;
        c.mOp = "Blit";
        c.mRect = Engine::Rect(x, y, src.mWidth, src.mHeight);
        c.mSrc = src;
        c.mColor = color;
        c.mDrawMode = drawMode;
        mCalls.push_back(c);
    }
    void BlitAtFloat(Engine::Image*, float x, float y, const Engine::Rect& src, const Engine::Rect& clip,
                     const Engine::Color& color, int) override
    {
        Call c;
        c.mOp = "BlitAtFloat";
        c.mX = x;
        c.mY = y;
        c.mSrc = src;
        c.mClip = clip;
        c.mColor = color;
        mCalls.push_back(c);
    }
    void BlitRotated(Engine::Image*, float x, float y, const Engine::Rect& src, const Engine::Rect& clip,
                     const Engine::Color& color, int, double angle, float cx, float cy) override
    {
        Call c;
        c.mOp = "BlitRotated";
        c.mX = x;
        c.mY = y;
        c.mSrc = src;
        c.mClip = clip;
        c.mColor = color;
        c.mAngle = angle;
        c.mRect = Engine::Rect(static_cast<int>(cx * 2), static_cast<int>(cy * 2), 0, 0); // centre, doubled
        mCalls.push_back(c);
    }
    void BlitStretched(Engine::Image*, const Engine::Rect& dest, const Engine::Rect& src, const Engine::Rect& clip,
                       const Engine::Color& color, int, bool fast) override
    {
        Call c;
        c.mOp = "BlitStretched";
        c.mRect = dest;
        c.mSrc = src;
        c.mClip = clip;
        c.mColor = color;
        c.mFlag = fast;
        mCalls.push_back(c);
    }
    void BlitMatrix(Engine::Image*, float x, float y, const Engine::Matrix3&, const Engine::Rect& clip,
                    const Engine::Color& color, int, const Engine::Rect& src, bool blend) override
    {
        Call c;
        c.mOp = "BlitMatrix";
        c.mX = x;
        c.mY = y;
        c.mSrc = src;
        c.mClip = clip;
        c.mColor = color;
        c.mFlag = blend;
        mCalls.push_back(c);
    }
    void BlitTexturedTriangles(Engine::Image*, const Engine::TexturedVertex*, int count, const Engine::Rect& clip,
                               const Engine::Color& color, int, float tx, float ty, bool blend) override
    {
        Call c;
        c.mOp = "BlitTexturedTriangles";
        c.mX = tx;
        c.mY = ty;
        c.mClip = clip;
        c.mColor = color;
        c.mFlag = blend;
        c.mDrawMode = count;
        mCalls.push_back(c);
    }
    void BlitMirrored(Engine::Image*, int x, int y, const Engine::Rect& src, const Engine::Color& color, int) override
    {
        Call c;
        c.mOp = "BlitMirrored";
        c.mRect = Engine::Rect(x, y, src.mWidth, src.mHeight);
        c.mSrc = src;
        c.mColor = color;
        mCalls.push_back(c);
    }
    void BlitStretchedMirrored(Engine::Image*, const Engine::Rect& dest, const Engine::Rect& src,
                               const Engine::Rect& clip, const Engine::Color& color, int, bool fast) override
    {
        Call c;
        c.mOp = "BlitStretchedMirrored";
        c.mRect = dest;
        c.mSrc = src;
        c.mClip = clip;
        c.mColor = color;
        c.mFlag = fast;
        mCalls.push_back(c);
    }

    bool mRecordDrawRect = false;
};
