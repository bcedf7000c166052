#pragma once
// The game field's answers to the game: every event passes the session's listeners first, then
// the field reacts with renderers, effects, sounds and screens. Renderers of level objects are
// made here as the logic reports them, and a tip lights its objects and scrolls to them.
#include "gui/field/GameDesktop.h"

#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>
#include <vector>

namespace tovak::brakken::logic {
class GameAction;
class MaterialObj;
class Obj;
} // namespace tovak::brakken::logic

namespace tovak::brakken::gui {

class BasicRenderer;

class GameEventAnswers {
public:
    GameEventAnswers(GameDesktop& field, GameDesktop::Impl_& impl);

    void on_game_action(const boost::shared_ptr<logic::GameAction>& action);
    void on_obj_added(const boost::weak_ptr<logic::Obj>& obj);
    void on_obj_changed(logic::Obj* obj);
    void on_obj_removed(const boost::weak_ptr<logic::Obj>& obj);
    void show_tip(const std::vector<logic::MaterialObj*>& objs);

private:
    using Impl_ = GameDesktop::Impl_;

    void add_renderer(const boost::shared_ptr<BasicRenderer>& renderer) { m_field->add_renderer(renderer); }
    boost::shared_ptr<BasicRenderer> renderer_of(const logic::MaterialObj* obj) const
    {
        return m_field->renderer_of(obj);
    }

    GameDesktop* m_field;
    Impl_* m_impl;
};

} // namespace tovak::brakken::gui
