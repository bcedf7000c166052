#pragma once

#include "engine/graphics/Image.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>

namespace Engine {

class ApplicationSeam;
class ImageTextures;
class NativeDisplay;

// The image whose pixels live in main memory as 0xAARRGGBB words (not
// premultiplied, rows without gaps). Beside the pixels it keeps derived forms
// that make drawing fast: the pixels premultiplied in the display's channel
// layout, two run-length tables, an 8-bit palettised form and a 3-D texture
// handle. Each derived form is built on first use and dropped when the pixels
// change (OnBitsChanged); a dropped form keeps its array, which the next build
// of that form reuses.
class MemoryImage : public Image {
public:
    static constexpr uint32_t GuardWord = 0x4BEEFADE; // written after the last pixel

    uint32_t* mBits = nullptr; // width x height + 1 words, or null
    int mBitsChangedCount = 0;
    ImageTextures* mD3DData = nullptr; // owned by the 3-D interface
    uint32_t mD3DFlags = 0;
    uint32_t* mColorTable = nullptr; // palette of 256 words, or null
    uint8_t* mColorIndices = nullptr; // width x height palette indices, or null
    bool mForcedMode = false; // alpha flags set by SetAlphaFlags, no longer computed
    bool mHasTrans = false; // some pixel has alpha 0
    bool mHasAlpha = false; // some pixel has alpha 1..254
    bool mIsVolatile = false; // surface blitters read the own bits directly
    bool mPurgeBits = false; // DropBits was asked for
    bool mWantPal = false; // ConvertToPalette succeeded
    uint32_t* mNativeAlphaData = nullptr; // premultiplied display-layout pixels (or 256 palette words)
    uint8_t* mRLAlphaData = nullptr; // run lengths by alpha class
    uint8_t* mRLAdditiveData = nullptr; // run lengths by black / not black
    bool mBitsChanged = false; // the alpha flags are out of date
    ApplicationSeam* mApp = nullptr;

    MemoryImage();
    explicit MemoryImage(ApplicationSeam* app);
    MemoryImage(const MemoryImage& other);
    MemoryImage& operator=(const MemoryImage&) = delete;
    ~MemoryImage() override;

    // Drawing (fills, lines, blits).
    void FillRect(const Rect& rect, const Color& color, int drawMode) override;
    void ClearRect(const Rect& rect) override;
    void DrawLine(double startX, double startY, double endX, double endY, const Color& color, int drawMode) override;
    void DrawAntiAliasedLine(
        double startX, double startY, double endX, double endY, const Color& color, int drawMode) override;
    void FillSpansWithCoverage(const Span* spans, int count, const Color& color, int drawMode,
        const unsigned char* coverage, int coverX, int coverY, int coverPitch, int unused) override;
    void Blit(Image* image, int x, int y, const Rect& srcRect, const Color& color, int drawMode) override;
    void BlitAtFloat(Image* image, float x, float y, const Rect& srcRect, const Rect& clipRect, const Color& color,
        int drawMode) override;
    void BlitRotated(Image* image, float x, float y, const Rect& srcRect, const Rect& clipRect, const Color& color,
        int drawMode, double angle, float rotCenterX, float rotCenterY) override;
    void BlitStretched(Image* image, const Rect& destRect, const Rect& srcRect, const Rect& clipRect,
        const Color& color, int drawMode, bool fastStretch) override;
    void BlitMatrix(Image* image, float x, float y, const Matrix3& matrix, const Rect& clipRect, const Color& color,
        int drawMode, const Rect& srcRect, bool blend) override;
    void BlitTexturedTriangles(Image* image, const TexturedVertex* vertices, int triangleCount, const Rect& clipRect,
        const Color& color, int drawMode, float tx, float ty, bool blend) override;
    void BlitMirrored(Image* image, int x, int y, const Rect& srcRect, const Color& color, int drawMode) override;
    void BlitStretchedMirrored(Image* image, const Rect& destRect, const Rect& srcRect, const Rect& clipRect,
        const Color& color, int drawMode, bool fastStretch) override;

    // Store.
    virtual uint32_t* GetDisplayFormatBits(NativeDisplay* display);
    virtual uint8_t* GetAlphaRunLengths();
    virtual uint8_t* GetColorRunLengths(NativeDisplay* display);
    virtual void DropBits();
    virtual void FreeDerivedData();
    virtual void FreeTextureData();
    virtual void FreeAllDerivedData();
    virtual void ReapplyMemoryModes();
    virtual void OnBitsChanged();
    virtual void UpdateAlphaFlags();
    virtual void FreeDisplayFormatData();
    virtual void ClearBits();
    virtual void SetBits(const uint32_t* bits, int width, int height, bool commitBits = true);
    // Takes `bits` (width x height pixels and one word more, for the guard) as the picture's own
    // pixels instead of copying them; otherwise as SetBits.
    void AdoptBits(std::unique_ptr<uint32_t[]> bits, int width, int height, bool commitBits = true);
    virtual void Create(int width, int height);
    virtual uint32_t* GetBits();
    virtual void SetAlphaFlags(bool hasTrans, bool hasAlpha);
    virtual void SetDrawFromOwnBits(bool drawFromOwnBits);
    virtual bool ConvertToPalette();

    // What a blit does first with its source: the alpha flags brought up to date
    // (UpdateAlphaFlags), and, when they had to be, in the same pass over the pixels
    // the premultiplied pixels for `display` (native) and the alpha runs
    // (alphaRuns) that this blit reads, when a change of the pixels dropped them. Every blit
    // asks, and mostly there is nothing to do: that is told without a call.
    void PrepareToDraw(NativeDisplay* display, bool native, bool alphaRuns)
    {
        if (mBitsChanged || (native && mNativeAlphaStore.mStale && !mNativeAlphaData)
            || (alphaRuns && mRLAlphaStore.mStale && !mRLAlphaData))
            PrepareForms(display, native, alphaRuns);
    }

    // The 0xAARRGGBB pixel at (x, y) of an image that has bits or a palette.
    uint32_t PixelAt(int x, int y) const
    {
        int i = y * mWidth + x;
        return mColorTable ? mColorTable[mColorIndices[i]] : mBits[i];
    }

protected:
    // Whether UpdateAlphaFlags would scan the pixels now.
    virtual bool AlphaFlagsFollowPixels() const;
    // Width x height, 0 for an empty image.
    size_t PixelCount() const;
    // Allocates width x height + 1 words for the bits, the last one the guard word.
    void AllocateBits();
    void FreeBits();
    // Frees the bits and the palette and takes the new size (a negative size counts as 0).
    void FreeBitsAndResize(int width, int height);
    // The palette: its indices and its table.
    void FreePalette();
    // The forms made for the display's pixel layout: the premultiplied pixels and the colour runs.
    void FreeDisplayFormatCopies();
    // Those, and the alpha runs: every form derived from the pixels.
    void FreeDerivedCopies();
    // Whether the image holds any array the frees above would free (told without a call: a
    // surface image asks after each draw on it).
    bool HoldsArrays() const
    {
        return mBitsStore || mColorTableStore || mColorIndicesStore || mNativeAlphaStore.mArray || mRLAlphaStore.mArray
            || mRLAdditiveStore.mArray;
    }

private:
    void PrepareForms(NativeDisplay* display, bool native, bool alphaRuns);

    // The array of a derived form. A change of the pixels drops the form but keeps the array
    // (it is then stale), so that the next build of the form reuses it. The array starts on a
    // cache line: the blits read a picture's rows a vector at a time, and a vector split over
    // two lines costs a second read on every row.
    template <typename T>
    struct FormStore {
        static constexpr std::align_val_t kLine{64};
        struct Release {
            void operator()(T* array) const { ::operator delete[](array, kLine); }
        };
        std::unique_ptr<T[], Release> mArray;
        size_t mCount = 0;
        bool mStale = false;

        // Room for count elements: the kept array when it has that size.
        T* Make(size_t count)
        {
            if (!mArray || mCount != count) {
                mArray.reset();
                mArray.reset(static_cast<T*>(::operator new[](count * sizeof(T), kLine)));
                mCount = count;
            }
            mStale = false;
            return mArray.get();
        }
        // A copy of count elements at from (nothing when from is null).
        T* Copy(const T* from, size_t count)
        {
            if (!from) {
                Free();
                return nullptr;
            }
            T* to = Make(count);
            std::copy(from, from + count, to);
            return to;
        }
        void Free()
        {
            mArray.reset();
            mCount = 0;
            mStale = false;
        }
        // The form (whose field is given) dropped, its array kept.
        void Forget(T*& field)
        {
            if (field)
                mStale = true;
            field = nullptr;
        }
    };

    // The arrays behind the pointer fields: each field is the .get() of its store.
    std::unique_ptr<uint32_t[]> mBitsStore;
    std::unique_ptr<uint32_t[]> mColorTableStore;
    std::unique_ptr<uint8_t[]> mColorIndicesStore;
    FormStore<uint32_t> mNativeAlphaStore;
    FormStore<uint8_t> mRLAlphaStore;
    FormStore<uint8_t> mRLAdditiveStore;
};

} // namespace Engine
