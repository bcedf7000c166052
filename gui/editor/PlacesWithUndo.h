#pragma once
// The level editor's working copy of a level's places, with whole-snapshot undo. The list's order
// is the order in which the editor shows, picks and writes the places.
#include "gui/editor/DocWithUndo.h"
#include "logic/Place.h"

#include <list>

namespace tovak::brakken {

class PlacesWithUndo : public DocWithUndo {
public:
    using Places = std::list<logic::Place>;

    PlacesWithUndo() = default;
    ~PlacesWithUndo() override;

    // A copy of the given places, element by element; the history is not touched.
    void assign_places(const Places& places);

    Places& places() { return m_places; }
    const Places& places() const { return m_places; }

protected:
    // Version byte 0, then the place list.
    void write_doc(io::OStream& stream) const override;
    // Always true: a snapshot that ends early leaves the places read before the failure.
    bool read_doc(io::IStream& stream) override;

private:
    Places m_places;
};

} // namespace tovak::brakken
