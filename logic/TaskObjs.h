#pragma once
// The object a tip points at: one level object, chosen at random, among those a tasks list asks
// for now.
#include <boost/shared_ptr.hpp>
#include <vector>

namespace tovak::brakken::logic {

class MaterialObj;
class Obj;
class TasksList;

// One random material object that `tasks` accepts as a target, or none.
std::vector<MaterialObj*> random_task_obj(TasksList& tasks, const std::vector<boost::shared_ptr<Obj>>& objs);

} // namespace tovak::brakken::logic
