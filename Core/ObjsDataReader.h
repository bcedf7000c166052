#pragma once
// The objects catalogue reader: reads the catalogue files into one shared catalogue, keeps the
// masks cut out of its presentations, and answers the picture requests for it (object, shadow,
// icon, part and outlined images). The play session owns one for the whole run.
#include "Core/ImageLoader.h"
#include "Core/MaskData.h"
#include "logic/ObjsDataManager.h"

#include <boost/shared_ptr.hpp>
#include <map>
#include <string>

namespace Engine {
class MemoryImage;
}

namespace tovak::brakken::core {

class ObjsDataReader {
public:
    static constexpr const char* kMaskFile = "data/logic/objects/mask_data.dat";

    // An empty catalogue whose representation test asks this reader.
    ObjsDataReader();
    // Saves the masks first when "debug/@cheating" is on; a failed save is logged and the old file
    // stays.
    ~ObjsDataReader();
    ObjsDataReader(const ObjsDataReader&) = delete;
    ObjsDataReader& operator=(const ObjsDataReader&) = delete;

    const logic::ObjsDataManager& objects() const { return m_objects; }

    // Object images: a mask's own image, else the file of that name in the images folder.
    SharedImage get_object_image(const std::string& presentation, bool dont_cache);
    SharedImage get_shadow_image(const std::string& shadow, bool dont_cache);
    // 0: the presentation's image outlined (kept unless dont_cache); 1: its icon; 2: its part
    // picture. Empty when there is no such picture.
    SharedImage representation_image(const std::string& presentation, int representation, bool dont_cache);
    bool has_representation(const char* presentation, logic::PresentationData::Representation representation);

    // Reads "scalings.dat" of the objects folder (only empties the factors when it is missing).
    void read_scalings();
    const std::map<std::string, float>& scalings() const { return m_scalings; }

    // The masks pass: the mask file's masks replace the kept ones, each attached to the
    // catalogue; a mask that does not fit its source picture, or whose source has none, is left
    // out and logged. A missing file only empties the masks; a damaged one raises the stream's
    // failure and keeps the masks as they were.
    void read_masks();
    // Writes every mask, trimmed, in name order; the old file is replaced only when the new one is
    // complete.
    void write_masks();
    boost::shared_ptr<MaskData> find_mask(const std::string& name) const;
    void add_mask(const boost::shared_ptr<MaskData>& mask) { m_masks[mask->name] = mask; }
    void remove_mask(const std::string& name) { m_masks.erase(name); }
    void trim_masks();
    void expand_masks();
    // "mask_" + base + "_" + n for the first n naming neither an object nor a presentation.
    std::string make_mask_name(const std::string& base) const;
    const std::map<std::string, boost::shared_ptr<MaskData>>& masks() const { return m_masks; }

    // Where the masks are kept (kMaskFile unless changed).
    void set_mask_file(const std::string& path) { m_mask_file = path; }

private:
    logic::ObjsDataManager m_objects;
    std::map<std::string, boost::shared_ptr<Engine::MemoryImage>> m_contour_images;
    std::map<std::string, boost::shared_ptr<MaskData>> m_masks;
    std::map<std::string, float> m_scalings;
    std::string m_mask_file = kMaskFile;
};

// The objects folder + "/" + name and the images folder + "/" + name, as the settings hold the
// folders now.
std::string objects_file(const std::string& name);
std::string objects_image_file(const std::string& name);

} // namespace tovak::brakken::core
