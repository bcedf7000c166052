// System fonts through fontconfig (choice of the face) and FreeType (metrics and glyphs).
#include "platform/FontconfigLibrary.h"
#include "platform/FreeTypeLibrary.h"
#include "platform/SystemFont.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>

namespace platform {

namespace {

std::mutex gLibraryLock; // FreeType's library object and face creation

FT_Library Library(const FreeTypeLibrary& freeType)
{
    // Set up once, by the first caller; a failed start is remembered as null and not tried again.
    static FT_Library library = [&] {
        FT_Library lib = nullptr;
        if (freeType.Init_FreeType(&lib) != 0)
            lib = nullptr;
        return lib;
    }();
    return library;
}

// The index picks one face from a file that may hold several.
struct FaceFile {
    std::string path;
    int index = 0;
};

// The file of the face fontconfig picks for the request, substituting missing families.
bool MatchFace(const FontconfigLibrary& fc, const SystemFontRequest& request, FaceFile& out)
{
    // fontconfig's configuration lives until the process ends; it is freed then, so that nothing
    // of it is left behind.
    static const bool initialised = [&] {
        const bool ok = fc.Init() == FcTrue;
        // Registered only after a successful Init, so Fini is not run for a library that never
        // started.
        if (ok)
            std::atexit([] { Fontconfig(nullptr)->Fini(); });
        return ok;
    }();
    if (!initialised)
        return false;
    FcPattern* pattern = fc.PatternCreate();
    if (!pattern)
        return false;
    fc.PatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(request.face.c_str()));
    fc.PatternAddInteger(pattern, FC_WEIGHT, request.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    fc.PatternAddInteger(pattern, FC_SLANT, request.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    fc.PatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // FontMatch expects both substitutions done first: the configuration's rules, then defaults
    // for whatever the pattern still leaves open.
    fc.ConfigSubstitute(nullptr, pattern, FcMatchPattern);
    fc.DefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = fc.FontMatch(nullptr, pattern, &result);
    // The match is a pattern of its own, so the query can go before the result is looked at.
    fc.PatternDestroy(pattern);
    if (!match)
        return false;
    FcChar8* file = nullptr;
    int index = 0;
    const bool ok = fc.PatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file != nullptr;
    if (ok) {
        // Copied, because the string belongs to the match, which is destroyed below.
        out.path = reinterpret_cast<const char*>(file);
        // The index stays 0, the file's first face, when the match does not give one.
        fc.PatternGetInteger(match, FC_INDEX, 0, &index);
        out.index = index;
    }
    fc.PatternDestroy(match);
    return ok;
}

// FreeType's 26.6 fixed point has 64 units to the pixel. Ceil26(65) is 128 >> 6 = 2; Round26(95)
// is 127 >> 6 = 1 and Round26(96) is 2.
int Ceil26(FT_Pos v) { return static_cast<int>((v + 63) >> 6); }
int Round26(FT_Pos v) { return static_cast<int>((v + 32) >> 6); }

class FreeTypeSystemFont final : public SystemFont {
public:
    FreeTypeSystemFont(
        const FreeTypeLibrary& freeType, const SystemFontRequest& request, const FaceFile& file, FT_Face face)
        : mFreeType(freeType), mRequest(request), mFile(file), mFace(face)
    {
        // These metrics are valid only once a pixel size is set, which Open does before
        // constructing the font.
        const FT_Size_Metrics& m = mFace->size->metrics;
        mAscent = Ceil26(m.ascender);
        // The descender is negative below the baseline, hence the sign. Both parts are rounded up
        // separately: 700 and -150 units give 11 + 3 = 14 pixels.
        mHeight = mAscent + Ceil26(-m.descender);
        if (mRequest.underline) {
            const FT_Fixed scale = m.y_scale;
            // The position is in font units and negative below the baseline; y_scale turns it into
            // 26.6 pixels. The minimum of 1 keeps the line below the baseline and visible at small
            // sizes.
            mUnderlineOffset = std::max(1, Round26(-mFreeType.MulFix(mFace->underline_position, scale)));
            mUnderlineThickness = std::max(1, Round26(mFreeType.MulFix(mFace->underline_thickness, scale)));
        }
    }
    ~FreeTypeSystemFont() override
    {
        // Closing a face changes the library object's list of faces, so it takes the same lock as
        // opening one.
        std::lock_guard<std::mutex> lock(gLibraryLock);
        mFreeType.Done_Face(mFace);
    }

    static std::unique_ptr<SystemFont> Open(
        const FreeTypeLibrary& freeType, const SystemFontRequest& request, const FaceFile& file)
    {
        FT_Face face = nullptr;
        {
            std::lock_guard<std::mutex> lock(gLibraryLock);
            // The face has no owner until the font is constructed, so a failure after this must
            // release it here.
            if (!Library(freeType) || freeType.New_Face(Library(freeType), file.path.c_str(), file.index, &face) != 0)
                return nullptr;
            // Width 0 means the same as the height; a request of zero or less is raised to one
            // pixel.
            if (freeType.Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(std::max(1, request.pixelHeight))) != 0) {
                freeType.Done_Face(face);
                return nullptr;
            }
        }
        // Faces without a real italic are slanted by the rasteriser's own transform.
        if (request.italic && !(face->style_flags & FT_STYLE_FLAG_ITALIC)) {
            // In 16.16 fixed point 0x366A is about 0.21, so a point 10 pixels above the baseline
            // moves about 2 to the right. The transform stays with the face and applies to each
            // glyph loaded later.
            FT_Matrix shear{0x10000, 0x0366A, 0, 0x10000};
            freeType.Set_Transform(face, &shear, nullptr);
        }
        return std::make_unique<FreeTypeSystemFont>(freeType, request, file, face);
    }

    int Height() const override { return mHeight; }
    int Ascent() const override { return mAscent; }

    // Rounds each advance by itself, as Draw moves its pen, so that the width matches the drawn
    // text: an advance of 474 units (7.4 pixels) counts as 7 for every character. A character that
    // fails to load adds nothing in either method.
    int Measure(std::wstring_view text) override
    {
        std::lock_guard<std::mutex> lock(mLock);
        int width = 0;
        for (wchar_t c : text)
            if (mFreeType.Load_Char(mFace, static_cast<FT_ULong>(c), FT_LOAD_DEFAULT) == 0)
                width += Round26(mFace->glyph->advance.x);
        return width;
    }

    void Draw(const PixelTarget& target, const TextClip& clip, int x, int baseline, std::wstring_view text,
        uint32_t rgb) override
    {
        // Each load overwrites the face's single glyph slot, so the lock is held until the glyph's
        // pixels have been used.
        std::lock_guard<std::mutex> lock(mLock);
        const TextClip cut{std::max(clip.left, 0), std::max(clip.top, 0), std::min(clip.right, target.width),
            std::min(clip.bottom, target.height)};
        int pen = x;
        for (wchar_t c : text) {
            if (mFreeType.Load_Char(mFace, static_cast<FT_ULong>(c), FT_LOAD_RENDER) != 0)
                continue;
            const FT_GlyphSlot glyph = mFace->glyph;
            const FT_Bitmap& bitmap = glyph->bitmap;
            // Only 8-bit coverage bitmaps are drawn; a glyph in another format still moves the
            // pen.
            if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
                const int left = pen + glyph->bitmap_left;
                // bitmap_top counts upwards from the baseline while target rows count downwards:
                // baseline 20 and bitmap_top 9 put the first row at 11.
                const int top = baseline - glyph->bitmap_top;
                for (unsigned row = 0; row < bitmap.rows; ++row) {
                    const int py = top + static_cast<int>(row);
                    if (py < cut.top || py >= cut.bottom)
                        continue;
                    // The pitch is signed, so the product is formed in ptrdiff_t rather than in
                    // unsigned arithmetic.
                    const unsigned char* src = bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch;
                    for (unsigned col = 0; col < bitmap.width; ++col) {
                        const int px = left + static_cast<int>(col);
                        if (px >= cut.left && px < cut.right)
                            detail::BlendPixel(target, px, py, rgb, src[col]);
                    }
                }
            }
            pen += Round26(glyph->advance.x);
        }
        // Drawn after the text, when the pen holds the end of the line; it covers spaces too.
        if (mRequest.underline) {
            for (int t = 0; t < mUnderlineThickness; ++t) {
                const int py = baseline + mUnderlineOffset + t;
                if (py < cut.top || py >= cut.bottom)
                    continue;
                for (int px = std::max(x, cut.left); px < std::min(pen, cut.right); ++px)
                    detail::BlendPixel(target, px, py, rgb, 255);
            }
        }
    }

    // Opens the same file again without asking fontconfig, giving the copy its own face and lock;
    // null if the file no longer opens.
    std::unique_ptr<SystemFont> Clone() const override { return Open(mFreeType, mRequest, mFile); }
    const SystemFontRequest& Request() const override { return mRequest; }

private:
    // Not owned: the function table must outlive the font.
    const FreeTypeLibrary& mFreeType;
    SystemFontRequest mRequest;
    FaceFile mFile;
    // Owned, and released in the destructor.
    FT_Face mFace;
    std::mutex mLock; // a face renders one glyph at a time
    int mAscent = 0;
    int mHeight = 0;
    int mUnderlineOffset = 1;
    int mUnderlineThickness = 1;
};

} // namespace

namespace detail {

std::unique_ptr<SystemFont> CreateFreeTypeSystemFont(const SystemFontRequest& request)
{
    // Without either library (reported once) no system font opens, as when none matches.
    const FontconfigLibrary* fontconfig = Fontconfig(nullptr);
    const FreeTypeLibrary* freeType = FreeType(nullptr);
    if (fontconfig == nullptr || freeType == nullptr)
        return nullptr;
    FaceFile file;
    {
        // Held for the match alone: Open takes this same non-recursive lock, so calling it inside
        // the block would deadlock.
        std::lock_guard<std::mutex> lock(gLibraryLock);
        if (!MatchFace(*fontconfig, request, file))
            return nullptr;
    }
    return FreeTypeSystemFont::Open(*freeType, request, file);
}

} // namespace detail

} // namespace platform
