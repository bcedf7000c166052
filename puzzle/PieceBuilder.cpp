#include "puzzle/PieceBuilder.h"

#include "Core/ImageLoader.h"
#include "engine/graphics/MemoryImage.h"
#include "library/ThrowPoint.h"
#include "puzzle/Piece.h"
#include "puzzle/PuzzleSettings.h"

#include <algorithm>
#include <boost/make_shared.hpp>
#include <cstddef>
#include <cstdint>
#include <string>

namespace tovak::puzzle {

namespace {

using MemoryImagePtr = boost::shared_ptr<Engine::MemoryImage>;

MemoryImagePtr load_memory_image(const std::string& file)
{
    return boost::dynamic_pointer_cast<Engine::MemoryImage>(brakken::core::load_image_file(file, true));
}

[[noreturn]] void fail(const PuzzleSettings& settings, const std::string& what)
{
    throw_runtime_error(__FILE__, __LINE__, "tovak::puzzle::PieceBuilder::build",
        "Cannot cut the puzzle picture \"" + settings.m_image_fname + "\" along the mask \"" + settings.m_mask_fname
            + "\": " + what);
}

std::string size_text(const Engine::Image& image)
{
    return std::to_string(image.mWidth) + " x " + std::to_string(image.mHeight);
}

// A mask colour as a comparable word: alpha 0 counts as opaque.
uint32_t region_colour(uint32_t pixel) { return (pixel >> 24) == 0 ? pixel | 0xFF000000u : pixel; }

constexpr uint32_t kFixedColour = 0xFF000000u;

// One row's stretch of a region, both ends included.
struct Span {
    int y;
    int left;
    int right;
};

struct Cut {
    Puzzle& game;
    const PuzzleSettings& settings;
    const uint32_t* mask;
    const uint32_t* picture;
    int width;
    int height;
    int picture_width;
    // Set for every pixel of the regions made so far. A pixel of the region's colour next to the
    // region belongs to it, never to another, so the same flags tell a fill which pixels it has
    // taken: nothing needs clearing between fills.
    std::vector<uint8_t> taken;
    // Pixels where stretches of the region may start, still to be looked at.
    std::vector<math::Point2i> seeds;
    // The region, stretch by stretch along the rows.
    std::vector<Span> spans;

    bool joins(int x, int y, uint32_t colour) const
    {
        const size_t i = static_cast<size_t>(x) + static_cast<size_t>(width) * y;
        return !taken[i] && region_colour(mask[i]) == colour;
    }
    // Seeds a stretch at every run of the region's pixels in row y between left and right.
    void seed_row(int y, int left, int right, uint32_t colour)
    {
        for (int x = left; x <= right; ++x) {
            if (!joins(x, y, colour))
                continue;
            seeds.push_back({x, y});
            while (x + 1 <= right && joins(x + 1, y, colour))
                ++x;
        }
    }
    boost::shared_ptr<Piece> make_piece(int x0, int y0);
};

// The 4-connected area of the first pixel's colour, filled a row's stretch at a time.
boost::shared_ptr<Piece> Cut::make_piece(int x0, int y0)
{
    const uint32_t colour = region_colour(mask[x0 + width * y0]);
    seeds.assign(1, {x0, y0});
    spans.clear();
    int left = x0, top = y0, right = x0, bottom = y0;
    while (!seeds.empty()) {
        const math::Point2i seed = seeds.back();
        seeds.pop_back();
        if (!joins(seed.x, seed.y, colour))
            continue;
        int l = seed.x, r = seed.x;
        while (l > 0 && joins(l - 1, seed.y, colour))
            --l;
        while (r + 1 < width && joins(r + 1, seed.y, colour))
            ++r;
        std::fill_n(taken.begin() + (static_cast<ptrdiff_t>(width) * seed.y + l), r - l + 1, uint8_t(1));
        spans.push_back({seed.y, l, r});
        left = std::min(left, l);
        right = std::max(right, r);
        top = std::min(top, seed.y);
        bottom = std::max(bottom, seed.y);
        if (seed.y > 0)
            seed_row(seed.y - 1, l, r, colour);
        if (seed.y + 1 < height)
            seed_row(seed.y + 1, l, r, colour);
    }

    const int piece_width = right - left + 1;
    auto piece
        = boost::make_shared<Piece>(game, math::Point2i{left, top}, math::Dimensions2i{piece_width, bottom - top + 1});
    uint32_t* image = piece->image().GetBits();
    uint32_t* shadow = piece->shadow().GetBits();
    const uint64_t shadow_alpha = settings.m_shadow_alpha;
    for (const Span& span : spans) {
        const uint32_t* source = picture + static_cast<size_t>(picture_width) * span.y;
        const size_t row = static_cast<size_t>(piece_width) * (span.y - top) - left;
        for (int x = span.left; x <= span.right; ++x) {
            const uint32_t pixel = source[x];
            image[row + x] = pixel;
            // Shadow factors above 256 would carry into the colour bytes.
            shadow[row + x] = static_cast<uint32_t>(std::min<uint64_t>(((pixel >> 24) * shadow_alpha) >> 8, 255)) << 24;
        }
    }
    piece->image().OnBitsChanged();
    piece->shadow().OnBitsChanged();
    if (colour == kFixedColour)
        piece->set_placed();
    return piece;
}

} // namespace

std::vector<boost::shared_ptr<Piece>> PieceBuilder::build(Puzzle& game, const PuzzleSettings& settings)
{
    const MemoryImagePtr picture = load_memory_image(settings.m_image_fname);
    const MemoryImagePtr mask = load_memory_image(settings.m_mask_fname);
    if (!picture)
        fail(settings, "the picture does not load");
    if (!mask)
        fail(settings, "the mask does not load");
    if (picture->mWidth < mask->mWidth || picture->mHeight < mask->mHeight)
        fail(settings, "the picture (" + size_text(*picture) + ") is smaller than the mask (" + size_text(*mask) + ")");

    const int width = std::max(mask->mWidth, 0);
    const int height = std::max(mask->mHeight, 0);
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    Cut cut{game, settings, mask->GetBits(), picture->GetBits(), width, height, picture->mWidth,
        std::vector<uint8_t>(count, 0), {}, {}};
    std::vector<boost::shared_ptr<Piece>> pieces;
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y)
            if (!cut.taken[x + width * y])
                pieces.push_back(cut.make_piece(x, y));
    return pieces;
}

} // namespace tovak::puzzle
