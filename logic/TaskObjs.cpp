/*
 * Filters the level's objects through the tasks list and draws one of those accepted.
 */
#include "logic/TaskObjs.h"

#include "engine/toolbox/RuntimeRandom.h"
#include "logic/MaterialObj.h"
#include "logic/TasksList.h"

namespace tovak::brakken::logic {

std::vector<MaterialObj*> random_task_obj(TasksList& tasks, const std::vector<boost::shared_ptr<Obj>>& objs)
{
    std::vector<MaterialObj*> kept;
    for (const auto& obj : objs) {
        // The cast gives null for an empty pointer or another kind of object, so is_task_obj is
        // never asked about null here.
        auto* material = dynamic_cast<MaterialObj*>(obj.get());
        if (material && tasks.is_task_obj(material))
            kept.push_back(material);
    }
    // Also keeps the modulo below from dividing by zero.
    if (kept.empty())
        return {};
    return {kept[static_cast<size_t>(Engine::RuntimeRand()) % kept.size()]};
}

} // namespace tovak::brakken::logic
