#pragma once
// A mask cuts a new presentation out of an existing one: one coverage byte per pixel of the
// source presentation's image says how much of that pixel belongs to the piece. The level editor
// paints masks; each attached mask is a static object and a presentation of its own in the
// catalogue, so levels place the piece like any other object.
#include "Core/ImageLoader.h"
#include "library/Geometry.h"
#include "library/Object.h"
#include "logic/ObjsDataManager.h"

#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <string>
#include <vector>

namespace Engine {
class MemoryImage;
}

namespace tovak::brakken::core {

class MaskData : public io::Object {
public:
    enum PaintMode : int { raise = 0, lower = 1 };

    MaskData() = default;
    MaskData(
        const std::string& name, math::Vector2<float> anchor, const std::string& source, math::Vector2<float> origin);
    MaskData(const MaskData&) = default;
    MaskData& operator=(const MaskData&) = default;

    // Version byte, name, anchor, source, origin, area, coverage, crop position and size; the
    // images are rebuilt by attach.
    void write(io::OStream& stream) const override;
    void read(io::IStream& stream) override;

    // Takes the area from the source presentation's picture and makes the catalogue hold a static
    // object and a presentation of the mask's name, then trims. Without a picture, or when the
    // coverage does not fit the crop or the crop the area (a damaged file), nothing changes and
    // the answer is false; problem() tells why.
    bool attach(const logic::ObjsDataManager& owner, SharedImage source_picture);
    // Empty when the coverage fills the crop and the crop lies in an area of that size.
    std::string problem(int area_width, int area_height) const;

    // Cuts the crop down to the non-zero coverage.
    void trim();
    // Widens the crop to the whole area, for editing.
    void expand();
    // The crop of the source picture with the coverage as its alpha.
    void rebuild_image();
    // Raises (mode 0) or lowers (mode 1) the coverage at a point given in the origin's
    // coordinates, and records the changed pixel in the presentation's change rectangle.
    void paint(const logic::ObjsDataManager& objects, math::Point2<int> point, uint8_t value, int mode);

    boost::shared_ptr<logic::ObjsDataManager::Data> owner;
    std::string name;
    math::Vector2<float> anchor;
    std::string source;
    math::Vector2<float> origin;
    int32_t area_width = 0;
    int32_t area_height = 0;
    std::vector<uint8_t> coverage;
    int32_t crop_x = 0;
    int32_t crop_y = 0;
    uint32_t crop_width = 0;
    uint32_t crop_height = 0;
    SharedImage source_image;
    boost::shared_ptr<Engine::MemoryImage> image;

private:
    void update_junction_point();
};

} // namespace tovak::brakken::core
