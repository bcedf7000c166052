/*
 * Reads, writes and looks up the masks kept in m_mask_file, and makes names for new ones.
 * read_masks sorts what it reads: a mask that attaches to its source image goes into m_masks, one
 * whose source has no picture into m_unattached_masks. write_masks puts both maps back into the
 * file. The object catalogue has to be filled before the reading, because attaching a mask takes
 * the catalogue and the image of its source.
 */
#include "Core/ObjsDataReader.h"
#include "engine/graphics/Image.h"
#include "library/FileStreams.h"
#include "library/FileSystem.h"
#include "library/Logger.h"
#include "library/RefsIo.h"
#include "library/StreamValues.h"

#include <ostream>

namespace tovak::brakken::core {

namespace {
constexpr int kFailureMask = io::state_bad | io::state_fail | io::state_object_lost;
}

void ObjsDataReader::read_masks()
{
    // The flag stays false when the reading throws, and m_masks then still holds its earlier
    // content, because the file goes into a local map first. A missing file counts as read, with
    // no masks.
    m_masks_read = false;
    std::map<std::string, boost::shared_ptr<MaskData>> read;
    if (path_exists(m_mask_file.c_str())) {
        try {
            io::IFStream stream(m_mask_file.c_str(), mode_in, kFailureMask);
            uint8_t version;
            stream.get8(version);
            io::read_value(stream, read);
        } catch (const std::exception&) {
            // The damaged file is kept for a look, and no later save writes over what it held.
            const std::string kept = m_mask_file + ".bad";
            delete_file(kept.c_str());
            if (move_file(m_mask_file.c_str(), kept.c_str()))
                error_log << "The damaged mask file " << m_mask_file << " is kept as " << kept << std::endl;
            throw;
        }
    }
    m_masks_read = true;
    m_masks.clear();
    m_unattached_masks.clear();
    for (const auto& [name, mask] : read) {
        if (!mask || mask->name != name) {
            error_log << "The mask " << name << " of " << m_mask_file << " is stored under another name" << std::endl;
            continue;
        }
        const SharedImage source = get_object_image(mask->source, true);
        if (!source) {
            error_log << "The mask " << name << " of " << m_mask_file << " is left out: its source " << mask->source
                      << " has no picture" << std::endl;
            // Kept apart so that write_masks still stores it, and a later reading can attach it
            // once its source has a picture.
            m_unattached_masks[name] = mask;
            continue;
        }
        if (!mask->attach(m_objects, source)) {
            error_log << "The mask " << name << " of " << m_mask_file
                      << " is refused: " << mask->problem(source->GetCelWidth(), source->GetCelHeight()) << std::endl;
            continue;
        }
        m_masks[name] = mask;
    }
}

void ObjsDataReader::write_masks()
{
    for (const auto& entry : m_masks)
        entry.second->trim();
    std::map<std::string, boost::shared_ptr<MaskData>> all = m_masks;
    // insert skips names already present, so an attached mask wins over an unattached one of the
    // same name.
    all.insert(m_unattached_masks.begin(), m_unattached_masks.end());
    io::OFStream stream;
    stream.open_with_folders(m_mask_file.c_str(), mode_out | mode_trunc, kFailureMask);
    stream.put8(0);
    io::write_value(stream, all);
    stream.close();
}

boost::shared_ptr<MaskData> ObjsDataReader::find_mask(const std::string& name) const
{
    auto found = m_masks.find(name);
    return found == m_masks.end() ? boost::shared_ptr<MaskData>() : found->second;
}

void ObjsDataReader::trim_masks()
{
    for (const auto& entry : m_masks)
        entry.second->trim();
}

void ObjsDataReader::expand_masks()
{
    for (const auto& entry : m_masks)
        entry.second->expand();
}

// Counts up from 0 to the first name that neither an object nor a presentation has: for the base
// "tree", with "mask_tree_0" taken, it gives "mask_tree_1". The name is not reserved, so asking
// again before it is catalogued gives the same one.
std::string ObjsDataReader::make_mask_name(const std::string& base) const
{
    for (unsigned n = 0;; ++n) {
        std::string name = "mask_" + base + "_" + std::to_string(n);
        if (!m_objects.obj_data_exist(name) && !m_objects.presentation_exist(name))
            return name;
    }
}

} // namespace tovak::brakken::core
