/*
 * Keeps a mask as a rectangle of coverage bytes, the crop, placed inside the larger area of its
 * source picture. Attaching checks the stored numbers, enters the mask in the catalogue and trims
 * it; expand widens the crop for painting and trim cuts it down again. Both replace the coverage
 * and the crop together, then rebuild the image and the junction point, which depend on them.
 * Coverage is stored row by row, so its size must equal crop width times crop height.
 */
#include "Core/MaskData.h"

#include "engine/graphics/Graphics.h"
#include "engine/graphics/MemoryImage.h"
#include "library/Factory.h"
#include "library/Geometry.h"
#include "library/IStream.h"
#include "library/OStream.h"
#include "library/StreamValues.h"
#include "logic/StaticObjData.h"

#include <algorithm>
#include <boost/make_shared.hpp>

namespace tovak::brakken::core {

namespace {
Factory<MaskData> g_mask_data_factory("class tovak::brakken::core::MaskData");
}

MaskData::MaskData(
    const std::string& name_, math::Vector2<float> anchor_, const std::string& source_, math::Vector2<float> origin_)
    : name(name_), anchor(anchor_), source(source_), origin(origin_)
{
}

// The order and width of the fields are the file format: read must take them in exactly this
// order.
void MaskData::write(io::OStream& stream) const
{
    stream.put8(0);
    stream.write_string(name);
    io::write_vector2(stream, anchor);
    stream.write_string(source);
    io::write_vector2(stream, origin);
    stream.put32(area_width);
    stream.put32(area_height);
    stream.put32(static_cast<uint32_t>(coverage.size()));
    if (!coverage.empty())
        stream.write(coverage.data(), coverage.size());
    stream.put32(crop_x);
    stream.put32(crop_y);
    stream.put32(crop_width);
    stream.put32(crop_height);
}

void MaskData::read(io::IStream& stream)
{
    uint8_t version;
    int32_t count;
    // The chain stops at the first field that fails, leaving the fields before it already
    // overwritten; the caller has to look at the stream's state.
    if (!stream.get8(version) || !stream.read_string(name) || !io::read_vector2(stream, anchor)
        || !stream.read_string(source) || !io::read_vector2(stream, origin) || !stream.get32(area_width)
        || !stream.get32(area_height) || !stream.read_count(count))
        return;
    coverage.resize(static_cast<size_t>(count));
    if (count > 0 && !stream.read(coverage.data(), coverage.size()))
        return;
    // Each read does nothing once the stream has failed.
    stream.get32(crop_x);
    stream.get32(crop_y);
    stream.get32(crop_width);
    stream.get32(crop_height);
}

std::string MaskData::problem(int width, int height) const
{
    // Multiplied in 64 bits because a damaged file may hold any sizes: 65536 x 65536 would wrap to
    // 0 in 32 bits and seem to match an empty coverage.
    if (static_cast<uint64_t>(crop_width) * crop_height != coverage.size())
        return "its coverage holds " + std::to_string(coverage.size()) + " bytes for a crop of "
            + std::to_string(crop_width) + " x " + std::to_string(crop_height);
    // The far edge may touch the area's edge: x 10 with width 90 fits a width of 100, x 11 does
    // not. The sums are 64-bit so that large values cannot overflow.
    if (crop_x < 0 || crop_y < 0 || static_cast<int64_t>(crop_x) + crop_width > width
        || static_cast<int64_t>(crop_y) + crop_height > height)
        return "its crop (" + std::to_string(crop_x) + ", " + std::to_string(crop_y) + ", " + std::to_string(crop_width)
            + " x " + std::to_string(crop_height) + ") leaves the area of " + std::to_string(width) + " x "
            + std::to_string(height);
    return {};
}

bool MaskData::attach(const logic::ObjsDataManager& objects, SharedImage source_picture)
{
    // Checked against the picture's size before anything is changed, as the area fields are only
    // taken from it further down.
    if (!source_picture || !problem(source_picture->GetCelWidth(), source_picture->GetCelHeight()).empty())
        return false;
    owner = objects.shared_data();
    auto object = boost::make_shared<logic::StaticObjData>();
    object->set(name, name);
    // Replaces whatever object the catalogue held under this name, and the presentation below
    // likewise.
    owner->objects[name] = object;
    auto presentation = boost::make_shared<logic::PresentationData>();
    presentation->m_file_name = name;
    owner->presentations[name] = presentation;
    source_image = std::move(source_picture);
    area_width = source_image->GetCelWidth();
    area_height = source_image->GetCelHeight();
    // Must come last: it rebuilds the image from source_image and sets the junction point through
    // owner and the new presentation.
    trim();
    return true;
}

void MaskData::trim()
{
    const uint32_t W = crop_width, H = crop_height;
    if (static_cast<uint64_t>(W) * H != coverage.size())
        return;
    // The starting values are inverted so that the first covered pixel sets all four; right and
    // bottom lie one past the last covered pixel. For a 4 x 3 crop at (10, 20) covered at (1, 1)
    // and (2, 1) they end as 1, 1, 3, 2, and the crop becomes 2 x 1 at (11, 21).
    uint32_t left = W, top = H, right = 0, bottom = 0;
    for (uint32_t y = 0; y < H; ++y) {
        for (uint32_t x = 0; x < W; ++x) {
            if (coverage[x + W * y] == 0)
                continue;
            left = std::min(left, x);
            top = std::min(top, y);
            right = std::max(right, x + 1);
            bottom = std::max(bottom, y + 1);
        }
    }
    // With right and bottom still 0, the unsigned subtractions below would wrap. A bare 4 x 3 crop
    // at (10, 20) becomes 0 x 0 at (14, 23).
    if (left == W) {
        // Nothing covered: an empty crop at the far corner of the old one.
        right = W;
        bottom = top;
    }
    std::vector<uint8_t> cut;
    cut.reserve(static_cast<size_t>(right - left) * (bottom - top));
    for (uint32_t y = top; y < bottom; ++y)
        cut.insert(cut.end(), coverage.begin() + (left + W * y), coverage.begin() + (right + W * y));
    coverage = std::move(cut);
    crop_x += static_cast<int32_t>(left);
    crop_y += static_cast<int32_t>(top);
    crop_width = right - left;
    crop_height = bottom - top;
    rebuild_image();
    update_junction_point();
}

// Needed before painting outside the current crop, since paint ignores points there. The check
// first guarantees that each copied byte lands inside the area.
void MaskData::expand()
{
    if (!problem(area_width, area_height).empty())
        return;
    const size_t width = static_cast<size_t>(std::max(area_width, 0));
    std::vector<uint8_t> whole(width * static_cast<size_t>(std::max(area_height, 0)), 0);
    // Crop pixel (1, 0) of a crop at (11, 21) in an area 100 wide goes to index 12 + 100 * 21 =
    // 2112.
    for (uint32_t j = 0; j < crop_height; ++j) {
        for (uint32_t i = 0; i < crop_width; ++i)
            whole[(crop_x + i) + width * (crop_y + j)] = coverage[i + crop_width * j];
    }
    coverage = std::move(whole);
    crop_x = 0;
    crop_y = 0;
    crop_width = static_cast<uint32_t>(std::max(area_width, 0));
    crop_height = static_cast<uint32_t>(std::max(area_height, 0));
    rebuild_image();
    update_junction_point();
}

// Makes a new image each time, so anyone still holding the previous one keeps the old picture.
void MaskData::rebuild_image()
{
    image = boost::make_shared<Engine::MemoryImage>();
    image->Create(static_cast<int>(crop_width), static_cast<int>(crop_height));
    if (coverage.empty() || static_cast<uint64_t>(crop_width) * crop_height != coverage.size())
        return;
    if (source_image) {
        Engine::Graphics graphics(image.get());
        graphics.DrawImage(source_image.get(), 0, 0,
            Engine::Rect(crop_x, crop_y, static_cast<int>(crop_width), static_cast<int>(crop_height)));
    }
    uint32_t* bits = image->GetBits();
    // The coverage replaces the alpha and leaves the colour: 0xFF336699 with coverage 0x80 becomes
    // 0x80336699.
    for (size_t i = 0; i < coverage.size(); ++i)
        bits[i] = (bits[i] & 0x00FFFFFF) | (static_cast<uint32_t>(coverage[i]) << 24);
    image->OnBitsChanged();
}

void MaskData::paint(const logic::ObjsDataManager& objects, math::Point2<int> point, uint8_t value, int mode)
{
    // From the origin's coordinates to the area's, then below to the crop's: with origin (100, 50)
    // and crop (2, 1), point (103, 52) is (3, 2) in the area and (1, 1) in the crop.
    const int lx = point.x - static_cast<int>(origin.x);
    const int ly = point.y - static_cast<int>(origin.y);
    if (lx < 0 || lx >= area_width || ly < 0 || ly >= area_height)
        return;
    if (static_cast<uint64_t>(crop_width) * crop_height != coverage.size())
        return;
    // Signed 64-bit values keep the comparisons with the unsigned crop size right when the point
    // lies left of or above the crop.
    const int64_t cx = static_cast<int64_t>(lx) - crop_x;
    const int64_t cy = static_cast<int64_t>(ly) - crop_y;
    if (cx < 0 || cx >= crop_width || cy < 0 || cy >= crop_height)
        return;
    const size_t i = static_cast<size_t>(cx + static_cast<int64_t>(crop_width) * cy);
    // Raising never lowers and lowering never raises: raising to 100 leaves a coverage of 150
    // alone. Such a stroke returns early, so it marks no change.
    if (mode == raise) {
        if (coverage[i] >= value)
            return;
    } else if (mode == lower) {
        if (coverage[i] <= value)
            return;
    } else {
        return;
    }
    coverage[i] = value;
    // Patches the one pixel instead of rebuilding the image, provided the image has the coverage's
    // size and so shares its index.
    if (image && image->GetWidth() * image->GetHeight() == static_cast<int64_t>(coverage.size())) {
        uint32_t* bits = image->GetBits();
        bits[i] = (bits[i] & 0x00FFFFFF) | (static_cast<uint32_t>(value) << 24);
        image->OnBitsChanged();
    }
    const boost::shared_ptr<logic::PresentationData> presentation = objects.presentation(name);
    if (!presentation)
        return;
    logic::PresentationData::ChangedRect& changed = presentation->m_changed_rect;
    // The rectangle is in area coordinates with exclusive far edges: pixel (3, 2) gives 3, 2, 4,
    // 3, and adding (5, 2) widens it to 3, 2, 6, 3.
    if (changed.empty()) {
        changed = {lx, ly, lx + 1, ly + 1};
    } else {
        math::Box2 box{changed.x0, changed.y0, changed.x1, changed.y1};
        math::include_box(box, lx, ly, lx + 1, ly + 1);
        changed = {box.left, box.top, box.right, box.bottom};
    }
}

// The anchor measured from the crop's top left corner, so it must be set again whenever the crop
// moves. With anchor (120, 80), origin (100, 50) and crop (11, 21) it is (9, 9). Before attach
// there is no owner and nothing happens.
void MaskData::update_junction_point()
{
    if (!owner)
        return;
    auto found = owner->presentations.find(name);
    if (found == owner->presentations.end())
        return;
    found->second->m_junction_point
        = {anchor.x - (origin.x + static_cast<float>(crop_x)), anchor.y - (origin.y + static_cast<float>(crop_y))};
}

} // namespace tovak::brakken::core
