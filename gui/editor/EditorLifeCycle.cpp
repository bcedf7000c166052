// The editor's life cycle: entering and leaving a level's places, their renderers, the levels
// list, saving the placement file, rereading the catalogue, undo and redo, and the parameter
// clipboard.
#include "Core/Campaign.h"
#include "Core/ImageCache.h"
#include "Core/LevelActionData.h"
#include "Core/ObjsDataReader.h"
#include "Core/PlaySession.h"
#include "gui/editor/EditorControls.h"
#include "gui/editor/EditorInterface.h"
#include "gui/field/GameDesktop.h"
#include "gui/render/ObjDrawer.h"
#include "gui/render/PictureFit.h"
#include "gui/render/PlaceRenderer.h"
#include "library/DirectorySearch.h"
#include "library/Logger.h"
#include "library/ui/Skin.h"
#include "logic/Game.h"
#include "logic/ObjData.h"
#include "platform/CodePage.h"
#include "platform/MessageBox.h"

#include <algorithm>
#include <boost/make_shared.hpp>
#include <exception>

namespace tovak::brakken::editor {

namespace {
// The parameter clipboard outlives editors and levels.
std::shared_ptr<logic::ObjDrawingParams> g_clipboard;
} // namespace

const std::shared_ptr<logic::ObjDrawingParams>& EditorInterface::clipboard() { return g_clipboard; }

// Starts editing on the layout's current places. The masks are expanded and the renderers added
// before the panel is shown and its lists filled. leave() takes the renderers away again, and
// give_places_to_layout() hands the edited places back.
void EditorInterface::enter()
{
    drop_handle();
    m_document.assign_places(m_desktop.game().level_marking().m_places);
    // Another level's places, or the empty list of a new editor, must never come back by undo.
    m_document.clear_history();
    // An iterator into the former places means nothing after assign_places(), so the selection
    // moves to the new end() before has_selection() can compare it.
    m_selected = m_document.places().end();
    m_desktop.session().objs_data_reader().expand_masks();
    add_place_renderers();
    select_place(m_document.places().end());
    show_controls();
    fill_groups_list();
    fill_shadows_list();
    fill_levels_list();
}

// Edits are not handed to the layout here; give_places_to_layout() and save() do that. The handle
// and the selection go first because both refer to a place in the document.
void EditorInterface::leave()
{
    drop_handle();
    select_place(m_document.places().end());
    hide_controls();
    drop_place_renderers();
}

// Undoes the mask expansion made by enter() before the layout takes over the document's places.
void EditorInterface::give_places_to_layout()
{
    m_desktop.session().objs_data_reader().trim_masks();
    m_desktop.game().level_marking().set_places(m_document.places());
}

// The map holds weak pointers keyed by the address of the place inside the document. An entry is
// valid just as long as that element stays where it is, so code that erases or replaces places has
// to deal with the entries first.
void EditorInterface::add_place_renderers()
{
    for (logic::Place& place : m_document.places()) {
        auto renderer = boost::make_shared<gui::PlaceRenderer>(&m_desktop, &place);
        m_desktop.add_renderer(renderer);
        m_renderers[&place] = renderer;
    }
}

// Cuts one renderer loose from its place. The renderer is not taken out of the field's list; its
// place pointer is set to null, so it no longer points at an element about to be erased. An
// unknown place is ignored, and an expired renderer merely loses its entry.
void EditorInterface::detach_renderer(const logic::Place* place)
{
    const auto entry = m_renderers.find(place);
    if (entry == m_renderers.end())
        return;
    if (const boost::shared_ptr<gui::PlaceRenderer> renderer = entry->second.lock())
        renderer->set_place(nullptr);
    m_renderers.erase(entry);
}

// Does the work of detach_renderer() for the whole map. It has to run while the places still
// exist, which is why step_history() calls it before reading a snapshot.
void EditorInterface::drop_place_renderers()
{
    for (auto& [place, weak] : m_renderers)
        if (const boost::shared_ptr<gui::PlaceRenderer> renderer = weak.lock())
            renderer->set_place(nullptr);
    m_renderers.clear();
}

// Rows of the list box and elements of m_level_entries must stay in step, because choose_level()
// uses the row number as an index. Each add_item() is therefore paired with one emplace_back():
// campaign levels first, then the dialog files.
void EditorInterface::fill_levels_list()
{
    tovak::ui::ListBox& levels = m_controls->list("/levels");
    levels.clear();
    m_level_entries.clear();
    core::Campaign& campaign = m_desktop.session().campaign();
    for (uint32_t c = 0; c < campaign.num_chapters(); ++c) {
        const core::Campaign::Chapter& chapter = campaign.chapter(c);
        for (uint32_t g = 0; g < chapter.num_groups(); ++g) {
            const core::Campaign::Group& group = chapter.group(g);
            for (uint32_t l = 0; l < group.num_levels(); ++l) {
                const core::Campaign::Level& level = group.level(l);
                // An index at or past the end of the actions has nothing to read, so such a level
                // gets no row. A level whose action data is not of the game kind is left out
                // below.
                const uint32_t index = level.game_action_index();
                if (index >= level.actions.size())
                    continue;
                const auto* game = dynamic_cast<const core::LevelActionData_Game*>(level.actions[index].data.get());
                if (!game)
                    continue;
                levels.add_item(platform::Cp1251ToWide(game->fname));
                m_level_entries.emplace_back(
                    core::LevelID(static_cast<int32_t>(c), static_cast<int32_t>(g), static_cast<int32_t>(l)),
                    game->level_path());
            }
        }
    }
    const std::string folder = core::levels_folder() + "/dialogs/";
    const std::string pattern = folder + "*.xml";
    std::vector<std::string> names;
    for (const DirectorySearch::Entry& entry : DirectorySearch(pattern.c_str(), DirectorySearch::files))
        names.push_back(entry.name);
    // Sorting makes the row order independent of the order in which the directory is searched.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        // Cuts the four characters of the extension: "intro.xml" has nine characters, so five
        // remain and the entry becomes "intro".
        const std::string base = name.substr(0, name.size() - 4);
        levels.add_item(platform::Cp1251ToWide(base));
        m_level_entries.emplace_back(folder + base);
    }
    // Stays -1 when the field's level is not listed. If several entries are equal to it, the last
    // one is selected.
    int chosen = -1;
    for (size_t i = 0; i < m_level_entries.size(); ++i)
        if (m_level_entries[i] == m_desktop.level_info())
            chosen = static_cast<int>(i);
    levels.SetSelection(chosen);
}

// A row outside the entries, such as -1 for no selection, is ignored, and so is the level already
// on the field, whose places would otherwise be read again over the edits.
void EditorInterface::choose_level(int item)
{
    if (item < 0 || static_cast<size_t>(item) >= m_level_entries.size())
        return;
    if (m_level_entries[static_cast<size_t>(item)] == m_desktop.level_info())
        return;
    drop_handle();
    // Renderers of the old places go with the field's list: only expired entries would remain.
    m_renderers.clear();
    m_selected = m_document.places().end();
    // The level has to be set and prepared before its places are copied, since they come from the
    // game's level marking.
    m_desktop.set_level_info(m_level_entries[static_cast<size_t>(item)]);
    m_desktop.prepare_game();
    m_document.assign_places(m_desktop.game().level_marking().m_places);
    m_document.clear_history();
    m_selected = m_document.places().end();
    add_place_renderers();
    select_place(m_document.places().end());
}

// The layout in memory takes the places before the file is written, so it keeps them even when
// writing fails and false is returned.
bool EditorInterface::save()
{
    logic::LevelMarking& layout = m_desktop.game().level_marking();
    layout.set_places(m_document.places());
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

// Both picture caches and the object data are renewed before the loop, so that the fitting below
// works with the new pictures. Places whose object is no longer in the catalogue keep their
// parameters.
void EditorInterface::reread_objs()
{
    if (tovak::ui::Skin* skin = tovak::ui::skin())
        skin->clear_image_cache();
    m_desktop.session().objs_data_reader().reload(true);
    // The field keeps the objects' pictures it has read: they are read again from their files.
    m_desktop.image_cache().clear();
    for (auto place = m_document.places().begin(); place != m_document.places().end(); ++place) {
        if (logic::Presentation* shown = current(place))
            if (const auto data = m_desktop.game().objs_data().obj_data(place->m_obj_name))
                gui::fit_to_picture(m_desktop, logic::obj_data_presentation_name(*data), shown->m_params);
        const auto entry = m_renderers.find(&*place);
        if (entry != m_renderers.end())
            if (const auto renderer = entry->second.lock())
                renderer->drawer().clear_caches();
    }
}

// Shared body of undo() and redo(). With no step to take it returns before touching the handle or
// selection. Otherwise all that points into the places is released first, because reading a
// snapshot replaces them; new renderers are added even after a failed read.
void EditorInterface::step_history(bool back)
{
    if (back ? !m_document.can_undo() : !m_document.can_redo())
        return;
    drop_handle();
    select_place(m_document.places().end());
    drop_place_renderers();
    try {
        if (back)
            m_document.undo_state();
        else
            m_document.redo_state();
    } catch (const std::exception& error) {
        // A damaged snapshot leaves the places read before the damage; the editing goes on.
        error_log << "Could not read the editor's snapshot: " << error.what() << std::endl;
    }
    m_selected = m_document.places().end();
    add_place_renderers();
}

void EditorInterface::undo() { step_history(true); }

void EditorInterface::redo() { step_history(false); }

// The clipboard gets its own copy, so later edits of the place do not change it. Without a
// selection the former contents stay.
void EditorInterface::copy_params()
{
    if (const logic::Presentation* shown = selected_presentation())
        g_clipboard = std::make_shared<logic::ObjDrawingParams>(shown->m_params);
}

// The snapshot is taken before the parameters are overwritten, so one undo brings the old ones
// back.
void EditorInterface::paste_params()
{
    m_document.save_state();
    logic::Presentation* shown = selected_presentation();
    if (!shown || !clipboard())
        return;
    shown->m_params = *clipboard();
    refresh();
}

} // namespace tovak::brakken::editor
