// The running game's click: what lies under the mouse, and whether the click takes an object,
// collects an item, lets an object react, or is a bad click that may cost a life.
#include "logic/DynamicObj.h"
#include "logic/Game.h"
#include "logic/GameAction.h"
#include "logic/GameActionData.h"
#include "logic/GameSettings.h"
#include "logic/TasksList.h"

#include <boost/make_shared.hpp>

namespace tovak::brakken::logic {

void Game::on_click()
{
    // Between reset and the next init the game has no road for its events.
    if (!m_active)
        return;
    const math::Point2<float> point = mouse_point();
    bool handled = false;
    switch (play_mode()) {
    case PlayParams::search_pairs:
        handled = pairs_click(point);
        break;
    case PlayParams::search_differences:
        handled = differences_click(point);
        break;
    // Any play mode other than pairs and differences is resolved as an ordinary search.
    default:
        handled = ordinary_click(point);
        break;
    }
    if (!handled)
        bad_click();
}

bool Game::is_item(const MaterialObj& obj) const
{
    // An object without a catalogue entry counts as no item.
    const ObjData* data = obj.obj_data();
    return data && data->m_item;
}

// Goes through the objects under the point in the index's order and takes the first one in view
// that is a task object or an item, even when it is not at the front of the list. If none is
// taken, only the front object gets to react.
bool Game::ordinary_click(const math::Point2<float>& point)
{
    const std::vector<boost::weak_ptr<MaterialObj>> found = m_hash_rangers.objs_at(*this, point);
    if (found.empty())
        return false;
    const boost::shared_ptr<MaterialObj> first = found.front().lock();
    // Noted before the loop, because next_state below can close the separate window and so bring
    // this object into view. Without the early value, the click that closes the window would also
    // reach the object behind it.
    const bool first_in_view = first && is_in_view(*first);
    bool handled = false;
    for (const boost::weak_ptr<MaterialObj>& weak : found) {
        const boost::shared_ptr<MaterialObj> obj = weak.lock();
        if (!obj)
            continue;
        if (is_in_view(*obj)) {
            const ObjData* data = obj->obj_data();
            const bool item = data && data->m_item;
            // Comes before the task test, so an item that is also a task object is both collected
            // and ticked off.
            if (item)
                m_held_items.add_item(data->m_name);
            if (m_tasks_list && m_tasks_list->is_task_obj(obj.get())) {
                m_tasks_list->take_obj(obj.get());
                take_obj(obj.get());
                return true;
            }
            if (item) {
                take_obj(obj.get());
                return true;
            }
        } else if (boost::shared_ptr<DynamicObj> open = m_dyn_obj_in_separate_window.lock()) {
            // A click beside the open window closes it.
            open->next_state();
            handled = true;
        }
    }
    // Both tests are needed: the object must have been in view when the click came and must still
    // be so after the loop.
    if (first_in_view && is_in_view(*first))
        handled = first->on_click();
    return handled;
}

// Two passes: the loop collects an item or completes a pair with the selected object; if neither
// happens, the front object may become the selection and then reacts to the click.
bool Game::pairs_click(const math::Point2<float>& point)
{
    const std::vector<boost::weak_ptr<MaterialObj>> found = m_hash_rangers.objs_at(*this, point);
    for (const boost::weak_ptr<MaterialObj>& weak : found) {
        const boost::shared_ptr<MaterialObj> c = weak.lock();
        if (!c || !is_in_view(*c))
            continue;
        const ObjData* data = c->obj_data();
        if (data && data->m_item) {
            m_held_items.add_item(data->m_name);
            take_obj(c.get());
            return true;
        }
        const boost::shared_ptr<MaterialObj> s = m_selected.lock();
        // An object cannot pair with itself, and dynamic objects never form pairs.
        if (!s || s == c || !data || data->m_kind == ObjData::dynamic_kind)
            continue;
        const boost::shared_ptr<PresentationData> c_look = c->presentation_data();
        const boost::shared_ptr<PresentationData> s_look = s->presentation_data();
        // A pair is matched by title key, not by object name. Only the clicked object is tested
        // for being takeable here; the selected one passed that test when it was selected.
        if (c_look && s_look && c_look->m_takeable && c_look->m_title_key == s_look->m_title_key && m_tasks_list
            && m_tasks_list->is_task_obj(c.get())) {
            // The tasks list is told once for the pair, while both objects are posted as taken and
            // marked for removal.
            m_tasks_list->take_obj(c.get());
            take_obj(s.get());
            take_obj(c.get());
            // Both leave at the next update; the pair may not be matched again meanwhile.
            m_selected.reset();
            return true;
        }
    }
    const boost::shared_ptr<MaterialObj> f = found.empty() ? nullptr : found.front().lock();
    if (!f || !is_in_view(*f))
        return false;
    const ObjData* data = f->obj_data();
    const boost::shared_ptr<PresentationData> look = f->presentation_data();
    const bool takeable = data && data->m_kind != ObjData::dynamic_kind && look && look->m_takeable;
    bool counted = false;
    if (takeable) {
        const boost::shared_ptr<MaterialObj> s = m_selected.lock();
        // A first selection counts as using the click. Moving the selection to another object does
        // not, so that click is a bad one unless the object itself reacts. Clicking the selected
        // object again leaves it selected.
        if (!s) {
            m_selected = f;
            counted = true;
        } else if (s != f) {
            m_selected = f;
        }
    }
    const bool used = f->on_click();
    return counted || used;
}

// Points are compared exactly, so an object a fraction away is not found. Null when nothing stands
// there.
MaterialObj* Game::obj_at_place(int32_t window, int32_t plane, const math::Point2<float>& point) const
{
    for (const boost::shared_ptr<Obj>& entry : m_objs) {
        auto* obj = dynamic_cast<MaterialObj*>(entry.get());
        if (obj && obj->m_presentation->m_window == window && obj->m_presentation->m_plane == plane
            && obj->m_presentation->m_point == point)
            return obj;
    }
    return nullptr;
}

// Probes a three by three grid around the click and stops at the first probe that takes something
// or gets a reaction. Each probe looks at the same spot in both pictures.
bool Game::differences_click(const math::Point2<float>& point)
{
    const float side = game_settings().objs_box_search_size;
    // With a side of 20 the offsets are -10, 0 and 10. The first probe is (-10, -10) from the
    // click, and the click's own point comes fifth.
    const float offsets[] = {-0.5f * side, 0.0f, 0.5f * side};
    bool hit_window = false;
    auto take_task = [this](MaterialObj* obj) {
        if (m_tasks_list)
            m_tasks_list->take_obj(obj);
        take_obj(obj);
    };
    for (float dx : offsets) {
        for (float dy : offsets) {
            const math::Point2<float> r(point.x + dx, point.y + dy);
            const uint32_t w = m_windows.index_at(r);
            if (w == Windows::npos)
                continue;
            hit_window = true;
            // The same spot in the other picture; a level without two pictures has none.
            if (w > 1 || m_windows.size() < 2)
                continue;
            // w is 0 or 1 here, so this is the other picture's window.
            const uint32_t o = 1 - w;
            const math::Point2<float> r2 = m_windows[o].to_field(m_windows[w].to_local(r));
            const boost::shared_ptr<MaterialObj> f = m_hash_rangers.obj_at(*this, r).lock();
            const boost::shared_ptr<MaterialObj> g = m_hash_rangers.obj_at(*this, r2).lock();
            const bool f_item = f && is_item(*f);
            const bool g_item = g && is_item(*g);
            if (f_item) {
                m_held_items.add_item(f->m_name);
                take_obj(f.get());
            }
            if (g_item) {
                m_held_items.add_item(g->m_name);
                take_obj(g.get());
            }
            // Items in either picture end the click before differences are considered.
            if (f_item || g_item)
                return true;

            bool f_taken = false;
            bool g_taken = false;
            // Takes `a` as a difference and, when there is one, the object at its place in
            // `window`; with `unless_same`, nothing when that object has the same name.
            auto take_difference = [&](MaterialObj& a, uint32_t window, bool unless_same, bool& taken) {
                // Searches the opposite picture at a's own plane and point, not at the probed
                // spot, since the two probes can hit objects placed differently. A twin of the
                // same name means the pictures agree there.
                MaterialObj* other
                    = obj_at_place(static_cast<int32_t>(window), a.m_presentation->m_plane, a.m_presentation->m_point);
                if (unless_same && other && other->m_name == a.m_name)
                    return false;
                take_task(&a);
                taken = true;
                if (other)
                    take_obj(other);
                return true;
            };
            if (f && g) {
                const bool same_place = f->m_presentation->m_plane == g->m_presentation->m_plane
                    && f->m_presentation->m_point == g->m_presentation->m_point;
                if (same_place) {
                    // Two objects at one place are a difference only if their names differ. The
                    // pair counts as one task, reported through f.
                    if (f->m_name != g->m_name) {
                        take_task(f.get());
                        take_obj(g.get());
                        f_taken = g_taken = true;
                    }
                } else if (!take_difference(*f, o, true, f_taken)) {
                    take_difference(*g, w, true, g_taken);
                }
            } else if (f) {
                take_difference(*f, o, false, f_taken);
            } else if (g) {
                take_difference(*g, w, false, g_taken);
            }
            bool used = false;
            // The call stands left of the || so that it is made whatever used holds; g's reaction
            // must not be skipped because f has already reacted.
            if (f && !f_taken)
                used = f->on_click() || used;
            if (g && !g_taken)
                used = g->on_click() || used;
            if (f_taken || g_taken || used)
                return true;
        }
    }
    // A click whose probes all miss the windows counts as handled and costs nothing; one that hit
    // a window to no effect is a bad click.
    return !hit_window;
}

// Needs a non-null object. The event goes out while the object is still in the game, and the
// removal set keeps one entry even if the object is marked twice.
void Game::take_obj(MaterialObj* obj)
{
    post_action(action_take_obj, boost::make_shared<GameActionTakeObj>(obj, is_item(*obj)));
    m_removal.insert(obj);
}

void Game::bad_click()
{
    auto payload = boost::make_shared<GameActionData_BadClick>();
    // The payload is kept here because a listener may clear m_penalise during the post, which is
    // read back right after.
    post_action(action_bad_click, payload);
    if (!payload->m_penalise)
        return;
    // With a click error of 1 and a limit of 3, the third bad click costs a life. The error is not
    // lowered here, so while it stays at the limit each further penalised click costs another.
    m_bad_click_error += game_settings().click_error;
    if (m_bad_click_error >= game_settings().error_for_foul)
        lose_life();
}

void Game::lose_life()
{
    if (m_lives == 0)
        return;
    // Lowered before the event is posted, so listeners that ask for lives() see the new count.
    --m_lives;
    post_action(action_life_lost);
}

} // namespace tovak::brakken::logic
