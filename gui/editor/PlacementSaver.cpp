// Saving the editor's places into the level's placement file; a failed write leaves the old file
// whole and tells the designer.
#include "gui/editor/PlacementSaver.h"

#include "gui/field/GameDesktop.h"
#include "library/Logger.h"
#include "logic/Game.h"
#include "platform/CodePage.h"
#include "platform/MessageBox.h"

#include <exception>

namespace tovak::brakken::editor {

bool PlacementSaver::save()
{
    logic::LevelMarking& layout = m_state.m_desktop.game().level_marking();
    layout.set_places(m_state.m_document.places());
    try {
        layout.write_places();
    } catch (const std::exception& error) {
        // The old file stays whole; the designer keeps every edit and may try again.
        error_log << "Could not save the placement file " << layout.places_file_path() << ": " << error.what()
                  << std::endl;
        platform::ShowMessageBox(L"Error",
            L"Could not save " + platform::Cp1251ToWide(layout.places_file_path()) + L": "
                + platform::Cp1251ToWide(error.what()));
        return false;
    }
    return true;
}

} // namespace tovak::brakken::editor
