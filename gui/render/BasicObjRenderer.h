#pragma once
// The renderer of one level object: it never keeps the object alive, finishes once the logic has
// dropped it, and follows its presentation's plane and draw level.
#include "gui/render/BasicRenderer.h"

namespace tovak::brakken::gui {

class BasicObjRenderer : public BasicRenderer {
public:
    BasicObjRenderer(FieldServices* desktop, const boost::shared_ptr<logic::MaterialObj>& obj);

    bool is_finished() const override { return m_obj.expired(); }
    void draw_shadow(Engine::Graphics& /*g*/) override { }
    void update(float dt) override;
    boost::weak_ptr<logic::MaterialObj> obj() const override { return m_obj; }
    bool visible_when_paused() const override { return true; }

protected:
    // Plane and draw level of the object's presentation.
    void follow(const logic::MaterialObj& obj);

    boost::weak_ptr<logic::MaterialObj> m_obj;
};

} // namespace tovak::brakken::gui
