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

namespace tovak::ui {
class XmlFile;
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

    // Reads the scalings, "Static.xml", "Animated.xml" and "Compound.xml" of the objects folder,
    // "shadows/shadows.xml" of the images folder and, with the flag, the masks. Entries are found
    // by name and updated in place; entries that left the files stay. A required file that cannot
    // be read raises std::runtime_error "Cannot open" + its path; the steps before it stay done.
    void reload(bool with_masks);

    // The single-object steps the game field uses on a level's own documents; `file` names the
    // document in messages. Each answers the object's name, empty when O + "/name/@value" is
    // missing. A name catalogued under another kind raises std::runtime_error.
    std::string read_dynamic_obj(ui::XmlFile& document, const std::string& path, const std::string& file = {});
    std::string read_static_obj(ui::XmlFile& document, const std::string& path, const std::string& file = {});
    // Reads the presentation at `path` and appends it to the states of the dynamic object `name`,
    // which must be catalogued already (std::runtime_error otherwise).
    std::string read_obj_presentation(const std::string& name, ui::XmlFile& document, const std::string& path);
    // Finds or makes the presentation named by `path` + "/@file_name" and reads its attributes.
    boost::shared_ptr<logic::PresentationData> read_presentation(ui::XmlFile& document, const std::string& path);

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
    // out and logged (one without a source picture stays in the file). A missing file only
    // empties the masks; a damaged one is moved aside as ".bad" and raises the stream's failure,
    // keeping the masks as they were.
    void read_masks();
    // Writes every mask, trimmed, in name order; the old file is replaced only when the new one is
    // complete.
    void write_masks();
    boost::shared_ptr<MaskData> find_mask(const std::string& name) const;
    void add_mask(const boost::shared_ptr<MaskData>& mask) { m_masks[mask->name] = mask; }
    void remove_mask(const std::string& name)
    {
        m_masks.erase(name);
        m_unattached_masks.erase(name);
    }
    void trim_masks();
    void expand_masks();
    // "mask_" + base + "_" + n for the first n naming neither an object nor a presentation.
    std::string make_mask_name(const std::string& base) const;
    const std::map<std::string, boost::shared_ptr<MaskData>>& masks() const { return m_masks; }

    // Where the masks are kept (kMaskFile unless changed).
    void set_mask_file(const std::string& path) { m_mask_file = path; }

private:
    void read_static_objs();
    void read_animated_objs();
    void read_compound_objs();
    void read_shadows();
    void read_obj_common(ui::XmlFile& document, const std::string& path, logic::ObjData& object);
    // find_or_create of the name at `path`, then its common part.
    template <class Kind>
    boost::shared_ptr<Kind> read_obj(ui::XmlFile& document, const std::string& path, const std::string& file);
    // The entry of that name, made as a Kind when there is none; another kind under that name
    // raises std::runtime_error naming the object and `file`.
    template <class Kind>
    boost::shared_ptr<Kind> find_or_create(const std::string& name, const std::string& file);

    logic::ObjsDataManager m_objects;
    std::map<std::string, boost::shared_ptr<Engine::MemoryImage>> m_contour_images;
    std::map<std::string, boost::shared_ptr<MaskData>> m_masks;
    // Masks of the file whose source has no picture now: written back as they were read.
    std::map<std::string, boost::shared_ptr<MaskData>> m_unattached_masks;
    // Whether the last masks pass read the whole file (or found none); only then may the
    // destructor write the masks over it.
    bool m_masks_read = false;
    std::map<std::string, float> m_scalings;
    std::string m_mask_file = kMaskFile;
};

// The objects folder + "/" + name and the images folder + "/" + name, as the settings hold the
// folders now.
std::string objects_file(const std::string& name);
std::string objects_image_file(const std::string& name);

} // namespace tovak::brakken::core
