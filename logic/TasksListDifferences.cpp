#include "logic/TasksListDifferences.h"

#include "engine/toolbox/RuntimeRandom.h"
#include "library/Factory.h"
#include "library/IStream.h"
#include "library/OStream.h"
#include "logic/MaterialObj.h"
#include "logic/TaskObjLookups.h"

#include <algorithm>

namespace tovak::brakken::logic {

namespace {

Factory<TasksListDifferences> g_tasks_list_differences_factory("class tovak::brakken::logic::TasksListDifferences");

MaterialObj* static_material(const boost::shared_ptr<Obj>& obj)
{
    auto* material = dynamic_cast<MaterialObj*>(obj.get());
    return material && !is_dynamic_obj(*material) ? material : nullptr;
}

// The same point of the same plane in the other picture.
bool counterpart(const Presentation& a, const Presentation& b)
{
    return a.m_window != b.m_window && a.m_plane == b.m_plane && a.m_point.x == b.m_point.x
        && a.m_point.y == b.m_point.y;
}

// Each difference: an object missing from the other picture, or the two objects differing at one
// point.
std::vector<std::vector<MaterialObj*>> difference_candidates(const std::vector<boost::shared_ptr<Obj>>& objs)
{
    std::vector<MaterialObj*> statics;
    for (const auto& p : objs) {
        if (MaterialObj* material = static_material(p))
            statics.push_back(material);
    }
    std::vector<std::vector<MaterialObj*>> candidates;
    for (MaterialObj* own : statics) {
        MaterialObj* other = nullptr;
        for (MaterialObj* material : statics) {
            if (counterpart(own->m_presentation, material->m_presentation)) {
                other = material;
                break;
            }
        }
        if (!other)
            candidates.push_back({own});
        else if (other->m_name != own->m_name)
            candidates.push_back({own, other});
    }
    return candidates;
}

} // namespace

void TasksListDifferences::write(io::OStream& stream) const
{
    stream.put8(0);
    TasksList::write(stream);
    stream.put32(m_differences_left);
}

void TasksListDifferences::read(io::IStream& stream)
{
    uint8_t version = 0;
    stream.get8(version);
    TasksList::read(stream);
    stream.get32(m_differences_left);
    drop_bad_indices();
}

int32_t TasksListDifferences::take(const MaterialObj*)
{
    // Objects may differ between the pictures for reasons of their own (a dynamic object advanced
    // on one side), so more may be found than were made: the count never wraps below 0.
    if (m_differences_left == 0)
        return -1;
    return --m_differences_left == 0 ? 0 : -1;
}

std::vector<MaterialObj*> TasksListDifferences::differences(const std::vector<boost::shared_ptr<Obj>>& objs)
{
    std::vector<MaterialObj*> found;
    for (const std::vector<MaterialObj*>& candidate : difference_candidates(objs))
        for (MaterialObj* obj : candidate)
            if (std::find(found.begin(), found.end(), obj) == found.end())
                found.push_back(obj);
    return found;
}

std::vector<MaterialObj*> TasksListDifferences::task_objs(const std::vector<boost::shared_ptr<Obj>>& objs)
{
    const std::vector<std::vector<MaterialObj*>> candidates = difference_candidates(objs);
    if (candidates.empty())
        return {};
    return candidates[static_cast<size_t>(Engine::RuntimeRand()) % candidates.size()];
}

} // namespace tovak::brakken::logic
