#pragma once
// The picture of a task by image: the object's own image for the "contour" type, its icon or part
// picture under the objects images' representation folders for the other two.
#include "Core/ImageLoader.h"
#include "logic/PresentationData.h"

#include <string>

namespace tovak::brakken::core {

class ObjsDataReader;

// Empty when there is no such picture.
SharedImage task_picture(ObjsDataReader& reader, const std::string& name, logic::PresentationData::Representation type);

} // namespace tovak::brakken::core
