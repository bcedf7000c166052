/*
 * Copies the plane and draw level from the object's presentation at construction and on every
 * update, so drawing order follows the logic; once the object is gone, the last values stay.
 */
#include "gui/render/BasicObjRenderer.h"

#include "logic/MaterialObj.h"

namespace tovak::brakken::gui {

BasicObjRenderer::BasicObjRenderer(FieldServices* desktop, const boost::shared_ptr<logic::MaterialObj>& obj)
    : BasicRenderer(desktop, 0), m_obj(obj)
{
    if (obj)
        follow(*obj);
}

void BasicObjRenderer::update(float /*dt*/)
{
    if (const boost::shared_ptr<logic::MaterialObj> obj = m_obj.lock())
        follow(*obj);
}

void BasicObjRenderer::follow(const logic::MaterialObj& obj)
{
    m_plane = obj.m_presentation->m_plane;
    m_draw_level = obj.m_presentation->m_level;
}

} // namespace tovak::brakken::gui
