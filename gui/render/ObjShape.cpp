/*
 * Passes the logic's questions about a drawn object on to its ObjDrawer, with a neutral answer
 * when the drawer is gone.
 */
#include "gui/render/ObjShape.h"

#include "gui/render/ObjDrawer.h"

namespace tovak::brakken::gui {

bool ObjShape::is_ready() const
{
    // The lock holds the drawer for the whole call, so it cannot disappear between the test and
    // its use.
    const boost::shared_ptr<ObjDrawer> drawer = m_drawer.lock();
    return drawer && drawer->is_ready();
}

logic::FieldRect ObjShape::drawn_rect() const
{
    const boost::shared_ptr<ObjDrawer> drawer = m_drawer.lock();
    return drawer ? drawer->drawn_rect() : logic::FieldRect();
}

logic::FieldRect ObjShape::visible_box() const
{
    const boost::shared_ptr<ObjDrawer> drawer = m_drawer.lock();
    return drawer ? drawer->visible_box() : logic::FieldRect();
}

bool ObjShape::hit_test(const math::Point2<float>& point) const
{
    const boost::shared_ptr<ObjDrawer> drawer = m_drawer.lock();
    return drawer && drawer->hit_test(point);
}

math::Point2<float> ObjShape::image_to_field(const math::Point2<float>& image_point) const
{
    const boost::shared_ptr<ObjDrawer> drawer = m_drawer.lock();
    // The zero point can also be a real position, so only is_ready() tells the two apart.
    return drawer ? drawer->image_to_field(image_point) : math::Point2<float>();
}

void ObjShape::reset_presentation()
{
    if (const boost::shared_ptr<ObjDrawer> drawer = m_drawer.lock())
        drawer->reset_presentation();
}

} // namespace tovak::brakken::gui
