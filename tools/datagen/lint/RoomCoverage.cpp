// Where a room's objects are drawn on the field, pixel by pixel: the pictures' drawn pixels, and
// the way the field maps a place's picture onto its corners.
#include "engine/resources/ImageLib.h"
#include "tools/datagen/lint/RoomRules.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

namespace datalint {

namespace fs = std::filesystem;
namespace logic = tovak::brakken::logic;

// Side of the square with the same area as the drawn pixels' box: a box of 30 x 120 gives 60. A
// mask with nothing drawn gives 0.
float PictureMask::Size() const
{
    return std::sqrt(static_cast<float>(std::max(0, right - left)) * static_cast<float>(std::max(0, bottom - top)));
}

// An object whose picture is a backdrop, has no file name or width, or cannot be loaded gets no
// entry, so callers must look a name up before using its mask.
std::map<std::string, PictureMask> ReadPictureMasks(
    const fs::path& data, const std::map<std::string, StandingPicture>& pictures)
{
    std::map<std::string, PictureMask> masks;
    std::map<std::string, PictureMask> by_file; // objects drawing one picture share its mask
    for (const auto& [name, picture] : pictures) {
        if (picture.group == "Backdrops" || picture.file_name.empty() || picture.width <= 0)
            continue;
        if (auto known = by_file.find(picture.file_name); known != by_file.end()) {
            masks[name] = known->second;
            continue;
        }
        const fs::path file = data / "gui/objects" / (picture.file_name + ".png");
        std::unique_ptr<ImageLib::Image> image(
            fs::is_regular_file(file) ? ImageLib::GetImage(file.string(), false) : nullptr);
        if (!image || !image->GetBits())
            continue;
        PictureMask mask;
        mask.width = image->GetWidth();
        mask.height = image->GetHeight();
        mask.drawn.assign(static_cast<size_t>(mask.width) * static_cast<size_t>(mask.height), 0);
        // Left and top start past the last pixel so that the first drawn one pulls them in. Right
        // and bottom are exclusive: drawn columns 4 to 9 give left 4 and right 10.
        mask.left = mask.width;
        mask.top = mask.height;
        const uint32_t* bits = image->GetBits();
        for (int y = 0; y < mask.height; ++y)
            for (int x = 0; x < mask.width; ++x) {
                const size_t i = static_cast<size_t>(y) * static_cast<size_t>(mask.width) + static_cast<size_t>(x);
                // The top byte is alpha; a pixel counts as drawn from 128 up, so faint edges and
                // thin shadows cover nothing.
                if ((bits[i] >> 24) < 128)
                    continue;
                mask.drawn[i] = 1;
                mask.left = std::min(mask.left, x);
                mask.top = std::min(mask.top, y);
                mask.right = std::max(mask.right, x + 1);
                mask.bottom = std::max(mask.bottom, y + 1);
            }
        // Any drawn pixel makes right at least 1, so 0 means none was found and the box is made
        // empty instead of inside out.
        if (mask.right == 0)
            mask.left = mask.top = 0;
        // The copy has to come before the move below, which empties the mask.
        by_file[picture.file_name] = mask;
        masks[name] = std::move(mask);
    }
    return masks;
}

// The determinant is the field area one picture pixel takes, and its root the mean enlargement: 2
// across and 0.5 down give 1. A mirrored map has a negative determinant, hence fabs.
float DrawnMap::Scale() const { return std::sqrt(std::fabs(across_x * down_y - across_y * down_x)); }

// Gives the box of a picture that is drawn without warping, or nothing when MapOf has to carry it
// through the corners. The picture's width and height must not be 0, since both are divided by.
std::optional<UprightBox> UprightDrawn(const logic::Presentation& at, const StandingPicture& picture)
{
    const logic::ObjDrawingParams& params = at.m_params;
    const auto& c = params.m_corners;
    float x0 = c[0].x, y0 = c[0].y, x1 = c[0].x, y1 = c[0].y;
    for (const auto& corner : c) {
        x0 = std::min(x0, corner.x);
        y0 = std::min(y0, corner.y);
        x1 = std::max(x1, corner.x);
        y1 = std::max(y1, corner.y);
    }
    const float w = static_cast<float>(picture.width), h = static_cast<float>(picture.height);
    const float ratio = std::max((x1 - x0) / w, (y1 - y0) / h);
    // Only a clear reduction resizes the picture: 100 x 50 on corners spanning 80 x 40 has ratio
    // 0.8 and becomes 80 x 40. A span of 97 keeps 100, misses the length test below by 3 and is
    // warped.
    const float cel_w = ratio < 0.95f ? std::max(1.0f, std::floor(w * ratio + 0.5f)) : w;
    const float cel_h = ratio < 0.95f ? std::max(1.0f, std::floor(h * ratio + 0.5f)) : h;
    auto length = [](const auto& a, const auto& b) { return std::hypot(b.x - a.x, b.y - a.y); };
    // Equal opposite sides make a parallelogram, and equal diagonals rule out a slanted one.
    const bool rectangle = std::fabs(length(c[0], c[1]) - length(c[3], c[2])) < 0.1f
        && std::fabs(length(c[1], c[2]) - length(c[0], c[3])) < 0.1f
        && std::fabs(length(c[0], c[2]) - length(c[1], c[3])) < 0.1f;
    if (!rectangle || params.m_angle != 0.0f || std::fabs(length(c[0], c[1]) - cel_w) >= 0.5f
        || std::fabs(length(c[1], c[2]) - cel_h) >= 0.5f)
        return std::nullopt;
    // The junction lands on the place's point: point x 200, junction x 40 and scale 0.5 put the
    // left edge at 180.
    return UprightBox{at.m_point.x - picture.junction_x * params.m_scale,
        at.m_point.y - picture.junction_y * params.m_scale, cel_w, cel_h};
}

// As the field's renderer draws a picture: upright and unchanged where it can (UprightDrawn),
// else warped onto the corners with the junction carried through them to the point.
DrawnMap MapOf(const logic::Presentation& at, const StandingPicture& picture)
{
    const logic::ObjDrawingParams& params = at.m_params;
    const float w = static_cast<float>(picture.width), h = static_cast<float>(picture.height);
    const float px = at.m_point.x, py = at.m_point.y;
    if (const std::optional<UprightBox> upright = UprightDrawn(at, picture))
        return {upright->left, upright->top, upright->width / w, 0.0f, 0.0f, upright->height / h};
    // The corners span a parallelogram: three points give the whole map.
    const auto junction = params.transform_point({picture.junction_x / w, picture.junction_y / h}, w, h);
    const auto origin = params.transform_point({0.0f, 0.0f}, w, h);
    const auto right = params.transform_point({1.0f, 0.0f}, w, h);
    const auto down = params.transform_point({0.0f, 1.0f}, w, h);
    // Shifting by the point less the mapped junction puts the junction on the point. Dividing the
    // edges by w and h turns them into steps for one picture pixel.
    return {px + origin.x - junction.x, py + origin.y - junction.y, (right.x - origin.x) / w, (right.y - origin.y) / w,
        (down.x - origin.x) / h, (down.y - origin.y) / h};
}

// Walks field pixels and maps each back to the picture, so an enlarged picture leaves no holes. It
// only sets marks, so calls for several objects add up to their union; covered must hold
// field_width x field_height entries.
void Cover(const PictureMask& mask, const DrawnMap& map, int field_width, int field_height,
    std::vector<unsigned char>& covered)
{
    const float det = map.across_x * map.down_y - map.across_y * map.down_x;
    // A map squashed to a line has no inverse, and det is divided by below.
    if (std::fabs(det) < 1e-6f || mask.right <= mask.left)
        return;
    // The field box of the drawn pixels' box.
    float fx0 = 1e9f, fy0 = 1e9f, fx1 = -1e9f, fy1 = -1e9f;
    // All four corners are needed, as a turned or mirrored map can put any of them outermost.
    for (const int u : {mask.left, mask.right})
        for (const int v : {mask.top, mask.bottom}) {
            const float x = map.origin_x + static_cast<float>(u) * map.across_x + static_cast<float>(v) * map.down_x;
            const float y = map.origin_y + static_cast<float>(u) * map.across_y + static_cast<float>(v) * map.down_y;
            fx0 = std::min(fx0, x);
            fy0 = std::min(fy0, y);
            fx1 = std::max(fx1, x);
            fy1 = std::max(fy1, y);
        }
    const int left = std::max(0, static_cast<int>(std::floor(fx0))),
              top = std::max(0, static_cast<int>(std::floor(fy0)));
    // Clipping to the field keeps the writes inside covered; a picture wholly outside leaves the
    // loops empty.
    const int right = std::min(field_width, static_cast<int>(std::ceil(fx1))),
              bottom = std::min(field_height, static_cast<int>(std::ceil(fy1)));
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            const float dx = static_cast<float>(x) + 0.5f - map.origin_x,
                        dy = static_cast<float>(y) + 0.5f - map.origin_y;
            // Inverts the map for the pixel's centre. At half size with origin 0, field x 10 gives
            // 10.5 * 0.5 / 0.25, column 21. Floor keeps -0.4 at -1, where a bare cast would make
            // it column 0.
            const int u = static_cast<int>(std::floor((dx * map.down_y - dy * map.down_x) / det));
            const int v = static_cast<int>(std::floor((map.across_x * dy - map.across_y * dx) / det));
            // The field box of a tilted picture also holds pixels beside it, so u and v are
            // checked before they index the mask.
            if (u >= 0 && v >= 0 && u < mask.width && v < mask.height
                && mask.drawn[static_cast<size_t>(v) * static_cast<size_t>(mask.width) + static_cast<size_t>(u)])
                covered[static_cast<size_t>(y) * static_cast<size_t>(field_width) + static_cast<size_t>(x)] = 1;
        }
}

} // namespace datalint
