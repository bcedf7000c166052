#pragma once
// The by-image play mode: the level lists catalogue presentations; each start puts an object of
// every listed look into a place it fits, adds random extra looks up to the wanted number and
// fills up to the level's percentage. The tasks show the looks as the places turn and mirror them.
#include "logic/NecessaryObjects.h"

#include <list>

namespace tovak::brakken::logic {

class NecessaryObjectsImages : public NecessaryObjects {
public:
    enum ImageType : int32_t { contour = 0, icon = 1, part = 2, unset = 3 };

    // The factory's: the image type stays unset until the list is read.
    NecessaryObjectsImages() = default;
    explicit NecessaryObjectsImages(int32_t image_type) : m_image_type(image_type) { }

    void write(io::OStream& stream) const override;
    void read(io::IStream& stream) override;

    bool can_fill(Game& game, const std::vector<Place>& places) override;
    AutoMarkingResult fill(Game& game, std::vector<Place> places, float percentage) override;
    // Logs the first presentation that no object outside the items shows.
    bool validate(const ObjsDataManager& objects) override;
    // path + "/@obj0", "/@obj1", ... up to the first gap.
    void load(const LevelDocument& document, const std::string& path) override;

    int32_t m_image_type = unset; // how the panel draws the tasks; no part in the choice
    std::list<std::string> m_presentation_names;
};

} // namespace tovak::brakken::logic
