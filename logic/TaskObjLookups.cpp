/*
 * Answers questions about a level object from its catalogue data, treating an object without such
 * data as no match.
 */
#include "logic/TaskObjLookups.h"

#include "logic/Game.h"
#include "logic/MaterialObj.h"
#include "logic/TasksList.h"

namespace tovak::brakken::logic {

bool is_dynamic_obj(const MaterialObj& obj)
{
    const ObjData* data = obj.obj_data();
    return data && data->m_kind == ObjData::dynamic_kind;
}

int32_t first_shown_title(TasksList& tasks, const std::vector<std::string>& titles, const MaterialObj* obj)
{
    if (!obj)
        return -1;
    auto presentation = obj->presentation_data();
    if (!presentation)
        return -1;
    const std::set<int32_t>& shown = tasks.shown_tasks();
    // Walking the titles upwards makes the lowest index win when two shown tasks share a title,
    // and a shown index beyond the titles is never used.
    for (size_t i = 0; i < titles.size(); ++i) {
        if (shown.count(static_cast<int32_t>(i)) && titles[i] == presentation->m_title_key)
            return static_cast<int32_t>(i);
    }
    return -1;
}

} // namespace tovak::brakken::logic
