/*
 * Answers picture requests for the catalogue by turning names into paths under the images folder,
 * with masks and outlines as the exceptions. A mask's picture comes from memory, and an outline is
 * drawn from the object's picture and may be kept. The constructor gives the catalogue a function
 * that calls back into this reader, and the destructor takes it away before it may save the masks.
 */
#include "Core/ObjsDataReader.h"

#include "Core/Contour.h"
#include "Core/ObjsSettings.h"
#include "Core/PointHelpers.h"
#include "engine/graphics/MemoryImage.h"
#include "library/Logger.h"

#include <exception>
#include <ostream>

namespace tovak::brakken::core {

namespace {

// Null means that the representation has no folder of its own; the caller then tries the outline.
const char* representation_folder(int representation)
{
    switch (representation) {
    case logic::PresentationData::icon:
        return "Representations/Icons/";
    case logic::PresentationData::part:
        return "Representations/Parts/";
    default:
        return nullptr;
    }
}

} // namespace

std::string objects_file(const std::string& name) { return settings::objects_folder.value() + "/" + name; }

std::string objects_image_file(const std::string& name) { return settings::objects_images_folder.value() + "/" + name; }

ObjsDataReader::ObjsDataReader()
{
    m_objects.data().has_representation
        = [this](const char* name, logic::PresentationData::Representation representation) {
              return has_representation(name, representation);
          };
}

ObjsDataReader::~ObjsDataReader()
{
    // The function holds a pointer to this reader, while the catalogue's data is shared, for
    // example with a mask's owner, and may live longer.
    m_objects.data().has_representation.clear();
    // Masks that were not read whole would be lost by writing the list over their file.
    if (!settings::cheating.value() || !m_masks_read)
        return;
    // An exception leaving a destructor would end the program, so a failed save goes no further
    // than the log.
    try {
        write_masks();
    } catch (const std::exception& e) {
        error_log << "The masks were not saved to " << m_mask_file << ": " << e.what() << std::endl;
    }
}

SharedImage ObjsDataReader::get_object_image(const std::string& presentation, bool dont_cache)
{
    // Masks come first, so a mask hides an image file of the same name. Its image may be empty if
    // the mask was never attached.
    if (const boost::shared_ptr<MaskData> mask = find_mask(presentation))
        return mask->image;
    return load_image_file(objects_image_file(presentation), dont_cache);
}

SharedImage ObjsDataReader::get_shadow_image(const std::string& shadow, bool dont_cache)
{
    return load_image_file(objects_image_file("shadows/" + shadow), dont_cache);
}

SharedImage ObjsDataReader::representation_image(const std::string& presentation, int representation, bool dont_cache)
{
    if (const char* folder = representation_folder(representation))
        return load_image_file(objects_image_file(folder + presentation), dont_cache);
    if (representation != logic::PresentationData::contour)
        return {};
    // An outline already kept is returned even with dont_cache, which only stops a new one from
    // being stored.
    auto found = m_contour_images.find(presentation);
    if (found != m_contour_images.end())
        return found->second;
    const SharedImage picture = get_object_image(presentation, false);
    // Outlining needs a memory image; the cast gives null both for a missing picture and for
    // another kind of image.
    auto* memory = dynamic_cast<Engine::MemoryImage*>(picture.get());
    if (!memory) {
        error_log << "No picture to outline for the presentation " << presentation << std::endl;
        return {};
    }
    const boost::shared_ptr<Engine::MemoryImage> outlined
        = create_contour(*memory, 0.0f, settings::contour_colour(), static_cast<int>(settings::contour_width.value()));
    if (!dont_cache)
        m_contour_images[presentation] = outlined;
    return outlined;
}

bool ObjsDataReader::has_representation(
    const char* presentation, logic::PresentationData::Representation representation)
{
    // Answered without drawing or looking for the picture, so representation_image may still come
    // back empty. The other kinds are tested by really loading their file, uncached.
    if (representation == logic::PresentationData::contour)
        return true;
    return static_cast<bool>(representation_image(presentation, representation, true));
}

} // namespace tovak::brakken::core
