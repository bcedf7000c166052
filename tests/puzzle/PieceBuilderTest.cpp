// Cutting the picture along the mask's colour regions.
#include "tests/puzzle/PuzzleColours.h"
#include "tests/puzzle/PuzzleFixture.h"

#include <random>
#include <string>

namespace {

using namespace puzzletest;
using tovak::math::Dimensions2i;

using namespace PuzzleColours;
// Cuts small pictures along small masks and compares the resulting pieces with expected positions,
// sizes, pixels and shadows. A test puts a mask and a picture on the stage under fixed names,
// creates a Puzzle from the settings and reads its pieces in order. The first tests use masks
// small enough to check by eye. The last compares the game with plain_cut, a simple second
// implementation, on random masks, so a change to the cutting rules has to be made in both.
constexpr uint32_t r0 = 0x00FF0000, k0 = 0x00000000; // the same colours with alpha 0

// An expected piece: home is the top left corner of the region's bounding box, and fixed marks the
// black part that is in place from the start.
struct Cut {
    Point2i home;
    Dimensions2i size;
    bool fixed;
};

struct RegionCase {
    const char* name;
    boost::shared_ptr<Engine::MemoryImage> mask;
    std::vector<Cut> pieces;
};

class PieceBuilderTest : public PuzzleTest { };

TEST_F(PieceBuilderTest, RegionsAreFourConnectedAreasOfOneColourInScanOrder)
{
    // Pieces come in the order their first pixel is met going down column 0, then column 1 and so
    // on. In the leftmost-column case that is G at (0, 0), R at (0, 1), then B at (1, 0), although
    // B is above R. Pixels that touch only at a corner do not join, so the four squares stay four
    // pieces.
    const RegionCase cases[] = {
        {"two colours", pixels({{R, R, G, G}, {R, R, G, G}}), {{{0, 0}, {2, 2}, false}, {{2, 0}, {2, 2}, false}}},
        {"one colour in two areas", pixels({{R, G, R}}),
            {{{0, 0}, {1, 1}, false}, {{1, 0}, {1, 1}, false}, {{2, 0}, {1, 1}, false}}},
        {"squares touching at a corner", pixels({{R, R, B, B}, {R, R, B, B}, {B, B, R, R}, {B, B, R, R}}),
            {{{0, 0}, {2, 2}, false}, {{0, 2}, {2, 2}, false}, {{2, 0}, {2, 2}, false}, {{2, 2}, {2, 2}, false}}},
        {"opaque and transparent black are the fixed part", pixels({{K, k0}, {R, R}}),
            {{{0, 0}, {2, 1}, true}, {{0, 1}, {2, 1}, false}}},
        {"transparent red joins opaque red", pixels({{r0, R}, {G, R}}),
            {{{0, 0}, {2, 2}, false}, {{0, 1}, {1, 1}, false}}},
        {"leftmost column first, then from the top", pixels({{G, B, B}, {R, R, B}}),
            {{{0, 0}, {1, 1}, false}, {{0, 1}, {2, 1}, false}, {{1, 0}, {2, 2}, false}}},
        {"a region wrapping round another", pixels({{R, R, R}, {R, G, R}, {R, R, R}}),
            {{{0, 0}, {3, 3}, false}, {{1, 1}, {1, 1}, false}}},
    };
    for (const RegionCase& c : cases) {
        SCOPED_TRACE(c.name);
        serve(c.mask);
        Puzzle game;
        game.create(settings());
        // Stops the test on a mismatch, as the loop below indexes the game's pieces by the
        // expected count.
        ASSERT_EQ(game.pieces().size(), c.pieces.size());
        for (size_t i = 0; i < c.pieces.size(); ++i) {
            const Piece& piece = *game.pieces()[i];
            EXPECT_EQ(piece.home(), c.pieces[i].home) << i;
            EXPECT_EQ(piece.image().mWidth, c.pieces[i].size.width) << i;
            EXPECT_EQ(piece.image().mHeight, c.pieces[i].size.height) << i;
            // The fixed part counts as both placed and attached as soon as the puzzle is created.
            EXPECT_EQ(piece.is_placed(), c.pieces[i].fixed) << i;
            EXPECT_EQ(piece.is_attached(), c.pieces[i].fixed) << i;
        }
    }
}

TEST_F(PieceBuilderTest, APieceHoldsThePicturesPixelsOfItsRegionOnly)
{
    serve(pixels({{R, G}, {G, G}}));
    put("picture", pixels({{0x80102030, 0xFF405060}, {0xC0708090, 0x10A0B0C0}}));
    Puzzle game;
    game.create(settings());
    ASSERT_EQ(game.pieces().size(), 2u);
    // Green is second because its first pixel, (0, 1), is met after the red one at (0, 0). Its box
    // still starts at (0, 0), since it also holds (1, 0).
    const Piece& green = *game.pieces()[1];
    ASSERT_EQ(green.home(), (Point2i{0, 0}));
    // Rows follow one another, so index 2 is the pixel at (0, 1). The picture's alpha is kept as
    // it is, even the low 0x10.
    const uint32_t* bits = green.image().GetBits();
    EXPECT_EQ(bits[0], 0u); // the red pixel is not this piece's
    EXPECT_EQ(bits[1], 0xFF405060u);
    EXPECT_EQ(bits[2], 0xC0708090u);
    EXPECT_EQ(bits[3], 0x10A0B0C0u);
}

TEST_F(PieceBuilderTest, ShadowsAreBlackWithThePicturesAlphaScaled)
{
    // The shadow's alpha is the pixel's alpha times shadow_alpha, divided by 256 and cut down: 255
    // * 128 / 256 gives 127, or 0x7F. At 300 it would be 298 and is held at 255.
    struct Case {
        unsigned int shadow_alpha;
        uint32_t picture_pixel;
        uint32_t shadow_pixel;
    } const cases[] = {
        {256, 0xC8112233, 0xC8000000},
        {128, 0xFF112233, 0x7F000000}, // half
        {128, 0xC8112233, 0x64000000},
        {0, 0xFF112233, 0x00000000}, // hidden
        {300, 0xFF112233, 0xFF000000}, // above 256: at most opaque, nothing carried into the colour
        {100000, 0x02112233, 0xFF000000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shadow_alpha);
        serve(pixels({{R}}), c.picture_pixel);
        PuzzleSettings s = settings();
        s.m_shadow_alpha = c.shadow_alpha;
        Puzzle game;
        game.create(s);
        ASSERT_EQ(game.pieces().size(), 1u);
        EXPECT_EQ(game.pieces()[0]->shadow().GetBits()[0], c.shadow_pixel);
    }
}

TEST_F(PieceBuilderTest, PicturesThatCannotBeCutFailNamingBothFiles)
{
    struct Case {
        const char* name;
        // These two say whether each file is put on the stage for the case.
        bool picture;
        bool mask;
        int picture_width, picture_height;
        const char* reason;
    } const cases[] = {
        {"no picture", false, true, 4, 4, "the picture does not load"},
        {"no mask", true, false, 4, 4, "the mask does not load"},
        {"narrower picture", true, true, 3, 4, "the picture (3 x 4) is smaller than the mask (4 x 4)"},
        {"lower picture", true, true, 4, 2, "the picture (4 x 2) is smaller than the mask (4 x 4)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both go first, or a file from the previous case would still load where this one wants it
        // missing.
        stage.pictures.remove("mask");
        stage.pictures.remove("picture");
        if (c.mask)
            put("mask", coretest::picture(4, 4, R));
        if (c.picture)
            put("picture", coretest::picture(c.picture_width, c.picture_height));
        Puzzle game;
        try {
            game.create(settings());
            // Reached only if create returned without throwing.
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& error) {
            // The whole text is compared, so any change of wording, quotes or sizes in the message
            // shows up here.
            EXPECT_EQ(std::string(error.what()),
                std::string("Cannot cut the puzzle picture \"picture\" along the mask \"mask\": ") + c.reason);
        }
    }
}

// A picture larger than the mask is read at its own width: the pixel under each mask pixel.
TEST_F(PieceBuilderTest, AWiderPictureIsReadPixelForPixelUnderTheMask)
{
    put("mask", pixels({{R, G}, {R, G}}));
    put("picture", pixels({{0xFF000001, 0xFF000002, 0xFF000003}, {0xFF000004, 0xFF000005, 0xFF000006}}));
    Puzzle game;
    game.create(settings());
    ASSERT_EQ(game.pieces().size(), 2u);
    // Red is the mask's left column. Its second pixel is at index 0 + 3 * 1 = 3 of the picture;
    // stepping by the mask's width of 2 would read 0xFF000003 instead.
    const uint32_t* red = game.pieces()[0]->image().GetBits();
    EXPECT_EQ(red[0], 0xFF000001u);
    EXPECT_EQ(red[1], 0xFF000004u);
}

// The cut as a plain fill: a stack of pixels from the first one met column after column, a fresh
// flag per pixel for each region, the four neighbours left, right, up and down.
struct PlainPiece {
    Point2i home;
    Dimensions2i size;
    // Row by row over the bounding box, with 0 where a pixel belongs to another region.
    std::vector<uint32_t> image;
    std::vector<uint32_t> shadow;
    bool fixed;
};

std::vector<PlainPiece> plain_cut(const std::vector<uint32_t>& mask, const std::vector<uint32_t>& picture, int width,
    int height, unsigned shadow_alpha)
{
    // A pixel with alpha 0 counts as its opaque colour, so 0x00FF0000 joins 0xFFFF0000. Other
    // alpha values are left alone and stay colours of their own.
    auto colour = [](uint32_t pixel) { return (pixel >> 24) == 0 ? pixel | 0xFF000000u : pixel; };
    // Lasts over the whole cut, so that a pixel already in a piece does not start another.
    std::vector<bool> visited(mask.size(), false);
    std::vector<PlainPiece> pieces;
    for (int x0 = 0; x0 < width; ++x0) {
        for (int y0 = 0; y0 < height; ++y0) {
            if (visited[x0 + width * y0])
                continue;
            const uint32_t c = colour(mask[x0 + width * y0]);
            // Kept apart from visited because a region's box can contain pixels of other regions,
            // as with one colour wrapped round another; visited could not tell them from this
            // region's own.
            std::vector<bool> local(mask.size(), false);
            std::vector<Point2i> stack{{x0, y0}};
            local[x0 + width * y0] = true;
            visited[x0 + width * y0] = true;
            int left = x0, top = y0, right = x0, bottom = y0;
            while (!stack.empty()) {
                const Point2i p = stack.back();
                stack.pop_back();
                for (const Point2i n :
                    {Point2i{p.x - 1, p.y}, Point2i{p.x + 1, p.y}, Point2i{p.x, p.y - 1}, Point2i{p.x, p.y + 1}}) {
                    // Must come before the index is formed: x = -1 would otherwise land on the
                    // last pixel of the row above.
                    if (n.x < 0 || n.y < 0 || n.x >= width || n.y >= height)
                        continue;
                    const int i = n.x + width * n.y;
                    // Testing visited is not needed here: a neighbour of the same colour in an
                    // earlier region would have drawn this pixel into that region too.
                    if (local[i] || colour(mask[i]) != c)
                        continue;
                    // Marked when pushed, not when popped, so a pixel reached from two sides is
                    // stacked once.
                    local[i] = true;
                    visited[i] = true;
                    stack.push_back(n);
                    left = std::min(left, n.x);
                    right = std::max(right, n.x);
                    top = std::min(top, n.y);
                    bottom = std::max(bottom, n.y);
                }
            }
            // The bounds are inclusive, hence the + 1. Opaque black is the fixed part, and after
            // colour() that takes in transparent black as well.
            PlainPiece piece{{left, top}, {right - left + 1, bottom - top + 1}, {}, {}, c == 0xFF000000u};
            piece.image.assign(static_cast<size_t>(piece.size.width * piece.size.height), 0);
            piece.shadow = piece.image;
            for (int x = left; x <= right; ++x) {
                for (int y = top; y <= bottom; ++y) {
                    // Leaves the zeros from the assignment above in both image and shadow.
                    if (!local[x + width * y])
                        continue;
                    const uint32_t pixel = picture[x + width * y];
                    const size_t at = static_cast<size_t>(x - left + piece.size.width * (y - top));
                    piece.image[at] = pixel;
                    // The cap has to come before the shift: 298 is 0x12A, and shifted by 24 bits
                    // it would lose its top bit and leave an alpha of 0x2A.
                    piece.shadow[at] = std::min(((pixel >> 24) * shadow_alpha) >> 8, 255u) << 24;
                }
            }
            pieces.push_back(std::move(piece));
        }
    }
    return pieces;
}

// Random masks of few colours, each also with alpha 0, cut by the game and by the plain fill.
TEST_F(PieceBuilderTest, RandomMasksGiveThePiecesOfThePlainFill)
{
    // A fixed seed gives the same masks on every run, so the round number in a failure message is
    // enough to find the case again.
    std::mt19937 random(17);
    // The last entry also has alpha 0 and is cut as 0xFF00FF00.
    const uint32_t colours[] = {R, G, K, r0, k0, 0x00FF00u};
    for (int round = 0; round < 200; ++round) {
        const int width = 1 + static_cast<int>(random() % 14), height = 1 + static_cast<int>(random() % 11);
        // Few colours in larger patches: some rounds draw from two colours only.
        const size_t palette = 2 + random() % 5;
        std::vector<uint32_t> mask(static_cast<size_t>(width * height)), picture(mask.size());
        for (size_t i = 0; i < mask.size(); ++i) {
            // About one pixel in three repeats the one before it, which makes runs along a row;
            // the first pixel has none before it and must draw a colour.
            mask[i] = i > 0 && random() % 3 == 0 ? mask[i - 1] : colours[random() % palette];
            // All 32 bits are random, so the picture's alpha varies as well and the shadows are
            // tested over its whole range.
            picture[i] = static_cast<uint32_t>(random());
        }
        auto mask_image = boost::make_shared<Engine::MemoryImage>();
        mask_image->Create(width, height);
        std::copy(mask.begin(), mask.end(), mask_image->GetBits());
        auto picture_image = boost::make_shared<Engine::MemoryImage>();
        picture_image->Create(width, height);
        std::copy(picture.begin(), picture.end(), picture_image->GetBits());
        stage.pictures.remove("mask");
        stage.pictures.remove("picture");
        put("mask", mask_image);
        put("picture", picture_image);
        PuzzleSettings s = settings();
        // 1 to 300, so some rounds go above 256 and reach the cap at opaque.
        s.m_shadow_alpha = 1 + static_cast<unsigned>(random() % 300);
        Puzzle game;
        game.create(s);

        const std::vector<PlainPiece> expected = plain_cut(mask, picture, width, height, s.m_shadow_alpha);
        ASSERT_EQ(game.pieces().size(), expected.size()) << "round " << round;
        for (size_t i = 0; i < expected.size(); ++i) {
            const Piece& piece = *game.pieces()[i];
            const PlainPiece& plain = expected[i];
            ASSERT_EQ(piece.home(), plain.home) << "round " << round << " piece " << i;
            // Width and height are asserted before the pixels are read, because the copies below
            // take as many pixels as the expected piece has.
            ASSERT_EQ(piece.image().mWidth, plain.size.width) << "round " << round << " piece " << i;
            ASSERT_EQ(piece.image().mHeight, plain.size.height) << "round " << round << " piece " << i;
            const uint32_t* image = piece.image().GetBits();
            const uint32_t* shadow = piece.shadow().GetBits();
            EXPECT_EQ(std::vector<uint32_t>(image, image + plain.image.size()), plain.image)
                << "round " << round << " piece " << i;
            EXPECT_EQ(std::vector<uint32_t>(shadow, shadow + plain.shadow.size()), plain.shadow)
                << "round " << round << " piece " << i;
            EXPECT_EQ(piece.is_placed(), plain.fixed) << "round " << round << " piece " << i;
        }
    }
}

} // namespace
