#include "puzzle/PieceBuilder.h"

#include "Core/ImageLoader.h"
#include "engine/graphics/MemoryImage.h"
#include "library/ThrowPoint.h"
#include "puzzle/Piece.h"
#include "puzzle/PuzzleSettings.h"

#include <algorithm>
#include <boost/make_shared.hpp>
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

struct Cut {
    Puzzle& game;
    const PuzzleSettings& settings;
    const uint32_t* mask;
    const uint32_t* picture;
    int width;
    int height;
    int picture_width;
    std::vector<uint8_t> visited;
    // Flags of the region being filled; each fill clears the ones it set, so the next starts clear.
    std::vector<uint8_t> local;
    std::vector<math::Point2i> stack;
    std::vector<math::Point2i> filled;

    boost::shared_ptr<Piece> make_piece(int x0, int y0);
};

boost::shared_ptr<Piece> Cut::make_piece(int x0, int y0)
{
    const uint32_t colour = region_colour(mask[x0 + width * y0]);
    stack.clear();
    filled.clear();
    stack.push_back({x0, y0});
    local[x0 + width * y0] = 1;
    int left = x0, top = y0, right = x0, bottom = y0;
    while (!stack.empty()) {
        const math::Point2i p = stack.back();
        stack.pop_back();
        filled.push_back(p);
        const math::Point2i neighbours[4] = {{p.x - 1, p.y}, {p.x + 1, p.y}, {p.x, p.y - 1}, {p.x, p.y + 1}};
        for (const math::Point2i& n : neighbours) {
            if (n.x < 0 || n.y < 0 || n.x >= width || n.y >= height)
                continue;
            const int i = n.x + width * n.y;
            if (local[i] || region_colour(mask[i]) != colour)
                continue;
            local[i] = 1;
            visited[i] = 1;
            stack.push_back(n);
            left = std::min(left, n.x);
            right = std::max(right, n.x);
            top = std::min(top, n.y);
            bottom = std::max(bottom, n.y);
        }
    }

    auto piece = boost::make_shared<Piece>(
        game, math::Point2i{left, top}, math::Dimensions2i{right - left + 1, bottom - top + 1});
    uint32_t* image = piece->image().GetBits();
    uint32_t* shadow = piece->shadow().GetBits();
    const int piece_width = right - left + 1;
    const uint64_t shadow_alpha = settings.m_shadow_alpha;
    for (const math::Point2i& p : filled) {
        const uint32_t pixel = picture[p.x + picture_width * p.y];
        const int i = (p.x - left) + piece_width * (p.y - top);
        image[i] = pixel;
        // Shadow factors above 256 would carry into the colour bytes.
        shadow[i] = static_cast<uint32_t>(std::min<uint64_t>(((pixel >> 24) * shadow_alpha) >> 8, 255)) << 24;
        local[p.x + width * p.y] = 0;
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
        std::vector<uint8_t>(count, 0), std::vector<uint8_t>(count, 0), {}, {}};
    std::vector<boost::shared_ptr<Piece>> pieces;
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y)
            if (!cut.visited[x + width * y])
                pieces.push_back(cut.make_piece(x, y));
    return pieces;
}

} // namespace tovak::puzzle
