#pragma once
// The list of players and its file ("saves\profiles.dat"). The file is replaced only by a complete
// new one. A load that reads the whole file copies it to F + ".bak"; a damaged file is kept as
// F + ".bad", and the players it lost are taken back from F + ".bak", so no save can drop them.
#include "Core/Profile.h"

#include <boost/shared_ptr.hpp>
#include <string>
#include <vector>

namespace tovak::brakken::core {

class Profiles {
public:
    Profiles() = default;
    // Saves, then frees the list; a failed save is logged, never raised.
    virtual ~Profiles();
    Profiles(const Profiles&) = delete;
    Profiles& operator=(const Profiles&) = delete;

    size_t size() const { return m_profiles.size(); }
    bool empty() const { return m_profiles.empty(); }
    // Empty when the index is not below the size.
    boost::shared_ptr<Profile> at(size_t index) const;
    boost::shared_ptr<Profile> find(const std::string& name) const;
    bool contains(const std::string& name) const { return static_cast<bool>(find(name)); }
    // Appends unless a profile of that name exists.
    void add(const boost::shared_ptr<Profile>& profile);
    // The last profile takes the removed one's place.
    void remove(size_t index);

    // Remembers the file name and reads the file; true when the whole file was read. A missing
    // file leaves the list as it was (and answers false).
    bool load(const std::string& file_name);
    // Writes the whole list; a failure raises the stream's Failure and leaves the old file.
    void save();

    const std::string& file_name() const { return m_file_name; }

private:
    // Reads `path` into `profiles` (emptied first); true when the whole file was read.
    static bool read_file(const std::string& path, std::vector<boost::shared_ptr<Profile>>& profiles);

    std::vector<boost::shared_ptr<Profile>> m_profiles;
    std::string m_file_name;
};

} // namespace tovak::brakken::core
