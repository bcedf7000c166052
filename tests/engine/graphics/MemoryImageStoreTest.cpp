/*
 * Checks how MemoryImage stores its pixels and the forms derived from them: palette, premultiplied
 * display pixels, run-length tables and alpha flags. The tests fill an image, convert, drop or
 * copy it, and then look at both the accessors and the raw members. GetBits is more than a getter,
 * since it rebuilds missing 32-bit pixels, so members are read directly where the stored form
 * itself matters. Code that writes into the pixels must call OnBitsChanged afterwards, which drops
 * the derived forms until they are next requested. A guard word follows the last pixel and must
 * survive every operation tested for it.
 */
#include "engine/graphics/ApplicationSeam.h"
#include "engine/graphics/MemoryImage.h"
#include "engine/graphics/NativeDisplay.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

using namespace Engine;

namespace {

// SetBits gets no length, so pixels must hold at least width * height entries. The vector may be a
// temporary: the image is read long after it is gone.
void Fill(MemoryImage& image, int width, int height, const std::vector<uint32_t>& pixels)
{
    image.SetBits(pixels.data(), width, height);
}

} // namespace

TEST(MemoryImageStoreTest, NewImageHasZeroPixelsAndTheGuardWord)
{
    MemoryImage image;
    image.Create(3, 2);
    uint32_t* bits = image.GetBits();
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(bits[i], 0u);
    // The literal pins the value of the guard word itself; the other tests compare with the
    // GuardWord constant.
    EXPECT_EQ(bits[6], 0x4BEEFADEu);

    // After Create both flags are set, the cautious answer for pixels nobody has looked at.
    // UpdateAlphaFlags then finds six pixels of alpha 0, which count as transparent but not as
    // translucent.
    EXPECT_TRUE(image.mHasTrans);
    EXPECT_TRUE(image.mHasAlpha);
    image.UpdateAlphaFlags();
    EXPECT_TRUE(image.mHasTrans);
    EXPECT_FALSE(image.mHasAlpha);
}

TEST(MemoryImageStoreTest, CreateOnAPalettisedImageStartsFromZeroPixels)
{
    // A larger size must not rebuild the pixels from the old, smaller palette indices.
    MemoryImage image;
    Fill(image, 2, 1, {0xFF112233, 0xFF445566});
    ASSERT_TRUE(image.ConvertToPalette());
    image.Create(4, 3);
    // The palette has to be gone before GetBits is called, because GetBits would otherwise build
    // pixels from it.
    EXPECT_EQ(image.mColorTable, nullptr);
    EXPECT_EQ(image.mColorIndices, nullptr);
    uint32_t* bits = image.GetBits();
    // Twelve pixels and the guard word make the 13 entries compared.
    EXPECT_EQ(std::vector<uint32_t>(bits, bits + 13),
        (std::vector<uint32_t>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, MemoryImage::GuardWord}));
}

TEST(MemoryImageStoreTest, RegistersWithTheApplicationForItsLifetime)
{
    // The images are made with new so that the original can end its life while its copy still
    // exists; the copy constructor has to register the new object as well.
    MemoryImage* image = new MemoryImage();
    EXPECT_TRUE(AppSeam::HasMemoryImage(nullptr, image));
    MemoryImage* copy = new MemoryImage(*image);
    EXPECT_TRUE(AppSeam::HasMemoryImage(nullptr, copy));
    delete image;
    EXPECT_FALSE(AppSeam::HasMemoryImage(nullptr, image));
    delete copy;
}

// mHasTrans means that some pixel has alpha 0, and mHasAlpha that some pixel has an alpha from 1
// to 254. Colour plays no part: 0x00FFFFFF is transparent.
TEST(MemoryImageStoreTest, AlphaFlagsFollowThePixelsUnlessForced)
{
    struct Case {
        std::vector<uint32_t> pixels;
        bool trans, alpha;
    } cases[] = {
        {{0xFF000000, 0xFFFFFFFF}, false, false},
        {{0x00000000, 0xFFFFFFFF}, true, false},
        {{0x80000000, 0xFFFFFFFF}, false, true},
        {{0x01000000, 0x00FFFFFF}, true, true},
    };
    for (const Case& c : cases) {
        MemoryImage image;
        // No call to UpdateAlphaFlags is needed here, as SetBits already leaves the flags right.
        Fill(image, 2, 1, c.pixels);
        EXPECT_EQ(image.mHasTrans, c.trans);
        EXPECT_EQ(image.mHasAlpha, c.alpha);
    }

    // Larger pictures are looked at in groups of pixels and blocks of groups: one pixel of a kind
    // counts wherever it stands, in a group, in the tail after the last group or in a later block,
    // also when the other kind was seen long before it.
    struct Placed {
        int at;
        uint32_t alpha;
    };
    struct LargeCase {
        std::vector<Placed> placed; // on opaque pixels
        bool trans, alpha;
    } large[] = {
        {{}, false, false},
        {{{0, 0x00}}, true, false},
        {{{33 * 17 - 1, 0x00}}, true, false},
        {{{530, 0x01}}, false, true},
        {{{33 * 17 - 1, 0xFE}}, false, true},
        {{{0, 0x00}, {33 * 17 - 2, 0x7F}}, true, true},
        {{{5, 0x80}, {33 * 17 - 1, 0x00}}, true, true},
        {{{270, 0x00}, {271, 0xFE}}, true, true},
    };
    for (const LargeCase& c : large) {
        std::vector<uint32_t> pixels(33 * 17, 0xFF336699);
        for (const Placed& p : c.placed)
            pixels[static_cast<size_t>(p.at)] = (p.alpha << 24) | 0x336699;
        MemoryImage image;
        Fill(image, 33, 17, pixels);
        // This is the sequence for a caller that has written into the pixels: announce the change,
        // then have the flags worked out again.
        image.OnBitsChanged();
        image.UpdateAlphaFlags();
        EXPECT_EQ(image.mHasTrans, c.trans) << "case " << &c - large;
        EXPECT_EQ(image.mHasAlpha, c.alpha) << "case " << &c - large;
    }

    MemoryImage forced;
    Fill(forced, 2, 1, {0xFF000000, 0xFF000000});
    // Forced flags hold even when they contradict the pixels: the first one becomes transparent
    // below, yet both flags must stay false after an update.
    forced.SetAlphaFlags(false, false);
    forced.GetBits()[0] = 0;
    forced.OnBitsChanged();
    forced.UpdateAlphaFlags();
    EXPECT_FALSE(forced.mHasTrans);
    EXPECT_FALSE(forced.mHasAlpha);
}

TEST(MemoryImageStoreTest, SetBitsWithOwnArrayIsNotAChange)
{
    MemoryImage image;
    Fill(image, 2, 2, {1, 2, 3, 4});
    int count = image.mBitsChangedCount;
    // Handing the image its own array is recognised by the pointer, so the counter stays and
    // whatever depends on it is not rebuilt for nothing.
    image.SetBits(image.GetBits(), 2, 2);
    EXPECT_EQ(image.mBitsChangedCount, count);
    Fill(image, 1, 1, {0xFF123456});
    EXPECT_EQ(image.mBitsChangedCount, count + 1);
    EXPECT_EQ(image.mWidth, 1);
    // The guard word moves with the size: after shrinking to 1 x 1 it stands at index 1.
    EXPECT_EQ(image.GetBits()[1], MemoryImage::GuardWord);
}

TEST(MemoryImageStoreTest, AdoptedPixelsAreKeptWhereTheyAreAndReplaceAPalette)
{
    MemoryImage image;
    Fill(image, 2, 1, {0xFF112233, 0xFF445566});
    ASSERT_TRUE(image.ConvertToPalette());
    const int count = image.mBitsChangedCount;
    // An adopted array needs width * height + 1 entries, here 3 * 2 + 1 = 7, because the image
    // writes its guard word into the last one.
    std::unique_ptr<uint32_t[]> bits(new uint32_t[7]{0xFF000000, 0x80FFFFFF, 3, 4, 5, 0x00000006, 0});
    // The raw address is noted before ownership moves into the image, so that the pointer
    // comparison below can prove that nothing was copied.
    const uint32_t* given = bits.get();
    image.AdoptBits(std::move(bits), 3, 2);
    EXPECT_EQ(image.mColorTable, nullptr);
    EXPECT_EQ(image.mColorIndices, nullptr);
    ASSERT_EQ(image.GetBits(), given);
    EXPECT_EQ(image.mWidth, 3);
    EXPECT_EQ(image.mHeight, 2);
    EXPECT_EQ(image.GetBits()[6], MemoryImage::GuardWord);
    EXPECT_EQ(image.GetBits()[1], 0x80FFFFFFu);
    EXPECT_GT(image.mBitsChangedCount, count);
    // The flags are fresh without a separate update: the small values such as 3 and 4 have alpha
    // 0, and 0x80FFFFFF is translucent.
    EXPECT_TRUE(image.mHasTrans);
    EXPECT_TRUE(image.mHasAlpha);

    // Nothing to adopt: zero pixels of the size, as SetBits without pixels.
    image.AdoptBits(nullptr, 1, 1);
    EXPECT_EQ(image.GetBits()[0], 0u);
    EXPECT_EQ(image.GetBits()[1], MemoryImage::GuardWord);
}

TEST(MemoryImageStoreTest, PaletteHoldsAtMost256ColoursInOrderOfAppearance)
{
    auto make = [](int colours) {
        std::vector<uint32_t> pixels;
        for (int i = 0; i < colours; ++i)
            pixels.push_back(0xFF000000u | static_cast<uint32_t>((colours - i) * 977));
        pixels.push_back(pixels[0]); // a repeat maps to the same entry
        return pixels;
    };

    std::vector<uint32_t> many = make(300);
    MemoryImage tooMany;
    Fill(tooMany, static_cast<int>(many.size()), 1, many);
    // A conversion that fails must leave the image as it was, with its pixels in place and no
    // half-built table.
    EXPECT_FALSE(tooMany.ConvertToPalette());
    EXPECT_FALSE(tooMany.mWantPal);
    EXPECT_EQ(tooMany.mColorTable, nullptr);
    ASSERT_NE(tooMany.mBits, nullptr);
    EXPECT_EQ(tooMany.mBits[299], many[299]);

    std::vector<uint32_t> fits = make(256);
    MemoryImage palettised;
    Fill(palettised, static_cast<int>(fits.size()), 1, fits);
    EXPECT_TRUE(palettised.ConvertToPalette());
    EXPECT_TRUE(palettised.mWantPal);
    EXPECT_EQ(palettised.mBits, nullptr);
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(palettised.mColorTable[i], fits[static_cast<size_t>(i)]);
    // Pixel 256 is the repeat of pixel 0 and must reuse entry 0; as a new colour it would have
    // been the 257th.
    EXPECT_EQ(palettised.mColorIndices[256], 0);
    EXPECT_TRUE(palettised.ConvertToPalette()); // already palettised

    // A copy of a palettised image keeps the palette; rebuilding the bits restores every pixel.
    MemoryImage copy(palettised);
    ASSERT_NE(copy.mColorTable, nullptr);
    // Rebuilding the pixels gives up the palette, so an image holds one form or the other.
    uint32_t* bits = palettised.GetBits();
    for (size_t i = 0; i < fits.size(); ++i)
        EXPECT_EQ(bits[i], fits[i]);
    EXPECT_EQ(palettised.mColorTable, nullptr);
    // The table of palettised is already gone here, so this works only if the copy has a palette
    // of its own.
    EXPECT_EQ(copy.GetBits()[5], fits[5]);
}

// An entry says how many pixels of the same class follow from that position, itself included. A
// blit can thus start at any column and skip or copy a whole run.
TEST(MemoryImageStoreTest, AlphaRunLengthsCountToTheEndOfEachRun)
{
    std::vector<uint32_t> row(300, 0xFF000000u);
    row.push_back(0);
    row.push_back(0);
    MemoryImage image;
    Fill(image, 302, 1, row);
    const uint8_t* runs = image.GetAlphaRunLengths();
    // Entries are single bytes and stop at 255. From pixel 0 a reader moves on 255 pixels, finds
    // 300 - 255 = 45 there, and so reaches the end of the run in two steps.
    for (int i = 0; i < 46; ++i)
        EXPECT_EQ(runs[i], 255) << i;
    for (int i = 46; i < 300; ++i)
        EXPECT_EQ(runs[i], 300 - i) << i;
    EXPECT_EQ(runs[300], 2);
    EXPECT_EQ(runs[301], 1);

    // Runs end at the row end and split by class: transparent, opaque, translucent.
    MemoryImage grid;
    Fill(grid, 3, 2, {0x80000000, 0x10000000, 0xFF000000, 0xFF000000, 0xFF000000, 0x00000000});
    const uint8_t* g = grid.GetAlphaRunLengths();
    // The opaque pixels at indices 2 and 3 are neighbours in memory but lie in different rows, so
    // the first counts 1 and the second starts a new run of 2.
    EXPECT_EQ(std::vector<int>(g, g + 6), (std::vector<int>{2, 1, 1, 2, 1, 1}));

    // Colour runs split by black after premultiplication.
    MemoryImage colours;
    Fill(colours, 4, 1, {0x00FFFFFF, 0xFF000000, 0xFF000001, 0x80FFFFFF});
    const uint8_t* c = colours.GetColorRunLengths(nullptr);
    // White with alpha 0 becomes black when premultiplied and joins the opaque black beside it;
    // the other two pixels differ in colour but are both not black.
    EXPECT_EQ(std::vector<int>(c, c + 4), (std::vector<int>{2, 1, 2, 1}));

    // Any change of the pixels drops the tables.
    grid.OnBitsChanged();
    // The pointer turns null, so a caller has to ask for the table again after each change.
    EXPECT_EQ(grid.mRLAlphaData, nullptr);
}

TEST(MemoryImageStoreTest, DisplayFormatPremultipliesAndDropBitsKeepsThePicture)
{
    NativeDisplay rgb565;
    rgb565.mRGBBits = 16;
    rgb565.mRedMask = 0xF800;
    rgb565.mGreenMask = 0x07E0;
    rgb565.mBlueMask = 0x001F;
    rgb565.mRedBits = 5;
    rgb565.mGreenBits = 6;
    rgb565.mBlueBits = 5;
    rgb565.mRedShift = 11;
    rgb565.mGreenShift = 5;

    MemoryImage image;
    Fill(image, 2, 1, {0xFFFF8040, 0x80FFFFFF});
    const uint32_t* native = image.GetDisplayFormatBits(&rgb565);
    // Opaque channels are only cut to the mask widths: 255 >> 3 = 31, 128 >> 2 = 32 and 64 >> 3 =
    // 8. The alpha stays in the top byte, above the 16-bit colour.
    EXPECT_EQ(native[0], 0xFF000000u | (31u << 11) | (32u << 5) | 8u);
    // Alpha 128: each channel (255 * 129) >> 8 = 128 before reduction.
    EXPECT_EQ(native[1], 0x80000000u | (16u << 11) | (32u << 5) | 16u);

    // In 2-D, dropping the bits keeps the premultiplied 32-bit form; the bits come back from it.
    MemoryImage dropped;
    Fill(dropped, 3, 1, {0xFF102030, 0x80FF8040, 0x00000000});
    // No display form was requested before, so DropBits itself has to make the premultiplied
    // pixels before it lets the 32-bit ones go.
    dropped.DropBits();
    EXPECT_TRUE(dropped.mPurgeBits);
    EXPECT_EQ(dropped.mBits, nullptr);
    ASSERT_NE(dropped.mNativeAlphaData, nullptr);
    const uint32_t* back = dropped.GetBits();
    // Opaque pixels survive the round trip exactly, since premultiplying by full alpha changes
    // nothing.
    EXPECT_EQ(back[0], 0xFF102030u);
    EXPECT_EQ(back[2], 0u);
    // Translucent colours lose at most one step per channel through premultiplication.
    EXPECT_EQ(back[1] >> 24, 0x80u);
    EXPECT_NEAR(static_cast<int>((back[1] >> 16) & 0xFF), 0xFF, 2);
    EXPECT_NEAR(static_cast<int>((back[1] >> 8) & 0xFF), 0x80, 2);
    EXPECT_NEAR(static_cast<int>(back[1] & 0xFF), 0x40, 2);
    EXPECT_EQ(back[3], MemoryImage::GuardWord);
}

TEST(MemoryImageStoreTest, CopyOfAnImageWithoutBitsLeavesTheSourceInItsForm)
{
    MemoryImage source;
    Fill(source, 2, 1, {0xFF112233, 0xFF445566});
    source.DropBits();
    ASSERT_EQ(source.mBits, nullptr);
    MemoryImage copy(source);
    // The members are read directly because GetBits would restore the pixels of the source and
    // hide whether the copy had done so.
    EXPECT_EQ(source.mBits, nullptr);
    ASSERT_NE(copy.mBits, nullptr);
    EXPECT_EQ(copy.mBits[0], 0xFF112233u);
    EXPECT_EQ(copy.mBits[1], 0xFF445566u);
    EXPECT_EQ(copy.mBits[2], MemoryImage::GuardWord);
    // The wish to drop the pixels is copied too, although the copy holds them for now.
    EXPECT_TRUE(copy.mPurgeBits);
}

TEST(MemoryImageStoreTest, ClearRectIsClippedToTheImage)
{
    MemoryImage image;
    Fill(image, 3, 3, std::vector<uint32_t>(9, 0xFFFFFFFF));
    // The rectangle spans -2 to 1 on both axes, so only the four pixels in the top left corner are
    // cleared.
    image.ClearRect(Rect(-2, -2, 4, 4));
    const uint32_t* bits = image.GetBits();
    EXPECT_EQ(std::vector<uint32_t>(bits, bits + 10),
        (std::vector<uint32_t>{
            0, 0, 0xFFFFFFFF, 0, 0, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, MemoryImage::GuardWord}));
    image.ClearBits();
    // The pointer fetched before ClearBits is still used, so clearing has to work in place,
    // without a new array.
    EXPECT_EQ(bits[8], 0u);
    EXPECT_EQ(bits[9], MemoryImage::GuardWord);
}

TEST(MemoryImageStoreTest, ChangedPixelsRebuildTheirFormsIntoTheKeptArraysWithTheFlags)
{
    const NativeDisplay display = NativeDisplay::Rgb888();
    std::vector<uint32_t> pixels(40 * 3, 0xFF336699u);
    pixels[5] = 0;
    MemoryImage image;
    Fill(image, 40, 3, pixels);
    // The second argument asks for the premultiplied pixels, the third for the alpha runs.
    image.PrepareToDraw(const_cast<NativeDisplay*>(&display), true, true);
    const uint32_t* native = image.GetDisplayFormatBits(const_cast<NativeDisplay*>(&display));
    const uint8_t* runs = image.GetAlphaRunLengths();

    // A fading picture: one pixel turns translucent. The change drops both forms; the next
    // draw's preparation makes both again, in the arrays of the last build, and finds the new
    // alpha flags in the same pass.
    image.GetBits()[70] = 0x80112233u;
    image.OnBitsChanged();
    EXPECT_EQ(image.mNativeAlphaData, nullptr);
    EXPECT_EQ(image.mRLAlphaData, nullptr);
    image.PrepareToDraw(const_cast<NativeDisplay*>(&display), true, true);
    // Transparency comes from pixel 5, set before the first build, and translucency from pixel 70,
    // changed just now, so the pass has to cover the whole picture.
    EXPECT_TRUE(image.mHasTrans);
    EXPECT_TRUE(image.mHasAlpha);
    // Equal addresses show that the arrays were refilled, not allocated anew, which matters for a
    // picture that changes on every frame. The old pointers native and runs therefore show the new
    // contents below.
    EXPECT_EQ(image.mNativeAlphaData, native);
    EXPECT_EQ(image.mRLAlphaData, runs);

    // The same forms as a picture that never changed.
    MemoryImage fresh;
    Fill(fresh, 40, 3, std::vector<uint32_t>(image.GetBits(), image.GetBits() + 120));
    const uint32_t* expectedNative = fresh.GetDisplayFormatBits(const_cast<NativeDisplay*>(&display));
    const uint8_t* expectedRuns = fresh.GetAlphaRunLengths();
    EXPECT_EQ(std::vector<uint32_t>(native, native + 120), std::vector<uint32_t>(expectedNative, expectedNative + 120));
    EXPECT_EQ(std::vector<uint8_t>(runs, runs + 120), std::vector<uint8_t>(expectedRuns, expectedRuns + 120));

    // A draw that reads only the runs leaves the premultiplied pixels dropped; forced flags are
    // not touched by the pass.
    image.OnBitsChanged();
    // The pixels still hold a transparent and a translucent one, so a pass that wrote the flags
    // would turn both back to true.
    image.SetAlphaFlags(false, false);
    image.PrepareToDraw(nullptr, false, true);
    EXPECT_EQ(image.mNativeAlphaData, nullptr);
    EXPECT_FALSE(image.mHasTrans);
    EXPECT_FALSE(image.mHasAlpha);
    EXPECT_NE(image.GetAlphaRunLengths(), nullptr);
}

TEST(MemoryImageStoreTest, ACopyHoldsTheDerivedFormsInArraysOfItsOwnOnCacheLines)
{
    NativeDisplay display = NativeDisplay::Rgb888();
    std::vector<uint32_t> pixels(7 * 3, 0xFF336699u);
    pixels[4] = 0x80112233u;
    pixels[9] = 0;
    MemoryImage source;
    Fill(source, 7, 3, pixels);
    const uint32_t* native = source.GetDisplayFormatBits(&display);
    const uint8_t* runs = source.GetAlphaRunLengths();
    const uint8_t* colorRuns = source.GetColorRunLengths(&display);

    // The forms exist before the copy is made, so the constructor has to duplicate them; a shared
    // array would be changed or released along with the source.
    MemoryImage copy(source);
    // A cache line is taken as 64 bytes, so an aligned address has no remainder.
    const auto onLine = [](const void* p) { return reinterpret_cast<uintptr_t>(p) % 64 == 0; };
    ASSERT_NE(copy.mNativeAlphaData, nullptr);
    ASSERT_NE(copy.mRLAlphaData, nullptr);
    ASSERT_NE(copy.mRLAdditiveData, nullptr);
    EXPECT_NE(copy.mNativeAlphaData, native);
    EXPECT_EQ(std::vector<uint32_t>(copy.mNativeAlphaData, copy.mNativeAlphaData + 21),
        std::vector<uint32_t>(native, native + 21));
    EXPECT_EQ(std::vector<uint8_t>(copy.mRLAlphaData, copy.mRLAlphaData + 21), std::vector<uint8_t>(runs, runs + 21));
    EXPECT_EQ(std::vector<uint8_t>(copy.mRLAdditiveData, copy.mRLAdditiveData + 21),
        std::vector<uint8_t>(colorRuns, colorRuns + 21));
    // The blits read the forms a vector at a time: each starts a cache line.
    for (const void* form : {static_cast<const void*>(native), static_cast<const void*>(runs),
             static_cast<const void*>(copy.mNativeAlphaData), static_cast<const void*>(copy.mRLAdditiveData)})
        EXPECT_TRUE(onLine(form));

    // A copy of an image without forms has none, and builds them as the source did.
    source.OnBitsChanged();
    MemoryImage bare(source);
    EXPECT_EQ(bare.mNativeAlphaData, nullptr);
    EXPECT_EQ(bare.mRLAlphaData, nullptr);
    const uint32_t* rebuilt = bare.GetDisplayFormatBits(&display);
    // Here native is read after the change was announced, which relies on the source keeping its
    // dropped array, as the previous test demands.
    EXPECT_EQ(std::vector<uint32_t>(rebuilt, rebuilt + 21), std::vector<uint32_t>(native, native + 21));
}
