#include "logic/Planes.h"

#include "library/Factory.h"
#include "library/IStream.h"
#include "library/OStream.h"
#include "library/RefsIo.h"
#include "logic/StoredLayout.h"

#include <algorithm>

namespace tovak::brakken::logic {

namespace {

tovak::Factory<Plane> g_plane_factory("class tovak::brakken::logic::Plane");

// A shared reference takes at least its identity and its count block's.
constexpr size_t kStoredReferenceSize = 8;

} // namespace

void Plane::write(io::OStream& stream) const { write_rectangle(stream, m_position, m_dimensions); }

void Plane::read(io::IStream& stream) { read_rectangle(stream, m_position, m_dimensions, "A plane"); }

float Planes::scroll_limit(float shift, float screen_width) const
{
    if (empty())
        return 0.0f;
    const Plane& first = *front();
    float target = first.m_position.x - shift;
    if (target > 0.0f)
        target = 0.0f;
    if (target + first.m_dimensions.x < screen_width)
        target = screen_width - first.m_dimensions.x;
    return first.m_position.x - target;
}

void Planes::scroll(float shift, float screen_width)
{
    if (empty())
        return;
    const float limited = scroll_limit(shift, screen_width);
    const float span = front()->m_dimensions.x - screen_width;
    // A first plane no wider than the screen has no room to scroll: the shares would divide by 0.
    if (span == 0.0f)
        return;
    for (size_t i = 0; i < size(); ++i) {
        Plane& plane = *(*this)[i];
        const float share = i == 0 ? 1.0f : (plane.m_dimensions.x - screen_width) / span;
        plane.m_position.x -= share * limited;
    }
}

void Planes::write(io::OStream& stream) const { write_versioned_list(stream, *this); }

bool Planes::read(io::IStream& stream)
{
    if (!read_versioned_list<boost::shared_ptr<Plane>>(stream, *this, kStoredReferenceSize))
        return false;
    if (std::find(begin(), end(), nullptr) != end()) {
        std::erase(*this, nullptr);
        stream.fail("A plane of the layout is missing.");
        return false;
    }
    return true;
}

} // namespace tovak::brakken::logic
