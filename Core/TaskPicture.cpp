/*
 * Chooses between two lookups of the reader: contour calls get_object_image, every other type is
 * passed on to representation_image.
 */
#include "Core/TaskPicture.h"

#include "Core/ObjsDataReader.h"

namespace tovak::brakken::core {

SharedImage task_picture(ObjsDataReader& reader, const std::string& name, logic::PresentationData::Representation type)
{
    if (type == logic::PresentationData::contour)
        return reader.get_object_image(name, false);
    return reader.representation_image(name, type, false);
}

} // namespace tovak::brakken::core
