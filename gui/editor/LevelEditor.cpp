// The level editor: its parts made and let go, and the editing's life: entering and leaving a
// level's places, the levels list, rereading the catalogue, undo and redo, the parameter
// clipboard, and the operations that touch every part (a new mode, deleting a place).
#include "gui/editor/LevelEditor.h"

#include "Core/Campaign.h"
#include "Core/ImageCache.h"
#include "Core/LevelActionData.h"
#include "Core/ObjsDataReader.h"
#include "Core/PlaySession.h"
#include "gui/editor/EditorControls.h"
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

#include <algorithm>
#include <exception>
#include <iterator>

namespace tovak::brakken::editor {

namespace {
// The parameter clipboard outlives editors and levels.
std::shared_ptr<logic::ObjDrawingParams> g_clipboard;
} // namespace

const std::shared_ptr<logic::ObjDrawingParams>& LevelEditor::clipboard() { return g_clipboard; }

// Members are built in the order the class declares them. m_state comes first because every part
// takes it, and m_panel and m_handles come before the parts that take them; keep that order when
// adding a part.
LevelEditor::LevelEditor(gui::GameDesktop& desktop)
    : m_state(desktop), m_panel(m_state, *this), m_handles(m_state), m_picker(m_state, m_panel),
      m_layers(m_state, m_panel), m_overlay(m_state, m_panel, m_handles), m_saver(m_state)
{
}

// Runs before the members are destroyed, so renderers that outlive the editor no longer point at
// places in its document.
LevelEditor::~LevelEditor() { m_state.drop_place_renderers(); }

void LevelEditor::enter()
{
    // A held handle refers to a place of the old list, so it goes before the list is replaced.
    m_handles.drop();
    m_state.m_document.assign_places(m_state.m_desktop.game().level_marking().m_places);
    // Another level's places, or the empty list of a new editor, must never come back by undo.
    m_state.m_document.clear_history();
    // Replacing the list can leave the old iterator dangling, so the selection is reset before
    // anything below can read it.
    m_state.m_selected = m_state.m_document.places().end();
    m_state.m_desktop.session().objs_data_reader().expand_masks();
    add_place_renderers();
    select_place(m_state.m_document.places().end());
    show_controls();
    fill_groups_list();
    fill_shadows_list();
    fill_levels_list();
}

// Leaving does not write the places back to the level; give_places_to_layout() is a separate call.
// Handle, selection and renderers are let go while the places they refer to still exist.
void LevelEditor::leave()
{
    m_handles.drop();
    select_place(m_state.m_document.places().end());
    hide_controls();
    drop_place_renderers();
}

void LevelEditor::give_places_to_layout()
{
    // The counterpart of expand_masks() in enter().
    m_state.m_desktop.session().objs_data_reader().trim_masks();
    m_state.m_desktop.game().level_marking().set_places(m_state.m_document.places());
}

// Each row added to the list box gets its entry in m_level_entries at the same step, so row i is
// always entry i; choose_level() relies on this. Campaign levels come first, then the files of the
// dialogs folder.
void LevelEditor::fill_levels_list()
{
    tovak::ui::ListBox& levels = m_panel.controls().list("/levels");
    levels.clear();
    m_level_entries.clear();
    core::Campaign& campaign = m_state.m_desktop.session().campaign();
    for (uint32_t c = 0; c < campaign.num_chapters(); ++c) {
        const core::Campaign::Chapter& chapter = campaign.chapter(c);
        for (uint32_t g = 0; g < chapter.num_groups(); ++g) {
            const core::Campaign::Group& group = chapter.group(g);
            for (uint32_t l = 0; l < group.num_levels(); ++l) {
                const core::Campaign::Level& level = group.level(l);
                const uint32_t index = level.game_action_index();
                // An index past the actions means there is no game action to list, so the level
                // gets neither a row nor an entry.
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
    // A directory search promises no order; sorting keeps the rows in a steady one.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        // Takes off the four characters of the extension: "intro.xml" is listed as "intro".
        const std::string base = name.substr(0, name.size() - 4);
        levels.add_item(platform::Cp1251ToWide(base));
        m_level_entries.emplace_back(folder + base);
    }
    // Stays -1 when the level on the field is not among the entries.
    int chosen = -1;
    for (size_t i = 0; i < m_level_entries.size(); ++i)
        if (m_level_entries[i] == m_state.m_desktop.level_info())
            chosen = static_cast<int>(i);
    levels.SetSelection(chosen);
}

void LevelEditor::choose_level(int item)
{
    // A negative item, meaning no row, must be ruled out before the cast to size_t.
    if (item < 0 || static_cast<size_t>(item) >= m_level_entries.size())
        return;
    // Choosing the level already shown does nothing, so its unsaved edits and undo history
    // survive.
    if (m_level_entries[static_cast<size_t>(item)] == m_state.m_desktop.level_info())
        return;
    m_handles.drop();
    // Renderers of the old places go with the field's list: only expired entries would remain.
    m_state.m_renderers.clear();
    m_state.m_selected = m_state.m_document.places().end();
    // The level is set before the game is prepared, and the marking is read only after that;
    // otherwise the document would take the old level's places.
    m_state.m_desktop.set_level_info(m_level_entries[static_cast<size_t>(item)]);
    m_state.m_desktop.prepare_game();
    m_state.m_document.assign_places(m_state.m_desktop.game().level_marking().m_places);
    m_state.m_document.clear_history();
    m_state.m_selected = m_state.m_document.places().end();
    add_place_renderers();
    select_place(m_state.m_document.places().end());
}

void LevelEditor::reread_objs()
{
    if (tovak::ui::Skin* skin = tovak::ui::skin())
        skin->clear_image_cache();
    // The catalogue is reloaded before the loop below, which fits the places to the object data it
    // looks up there.
    m_state.m_desktop.session().objs_data_reader().reload(true);
    // The field keeps the objects' pictures it has read: they are read again from their files.
    m_state.m_desktop.image_cache().clear();
    for (auto place = m_state.m_document.places().begin(); place != m_state.m_document.places().end(); ++place) {
        // A place without a presentation, or whose object the catalogue lacks, keeps its
        // parameters.
        if (logic::Presentation* shown = m_state.current(place))
            if (const auto data = m_state.m_desktop.game().objs_data().obj_data(place->m_obj_name))
                gui::fit_to_picture(m_state.m_desktop, logic::obj_data_presentation_name(*data), shown->m_params);
        const auto entry = m_state.m_renderers.find(&*place);
        // Renderers have drawing caches of their own, which clearing the shared image cache does
        // not reach.
        if (entry != m_state.m_renderers.end())
            if (const auto renderer = entry->second.lock())
                renderer->drawer().clear_caches();
    }
}

void LevelEditor::step_history(bool back)
{
    if (back ? !m_state.m_document.can_undo() : !m_state.m_document.can_redo())
        return;
    // Only a new or a deleted place changes the list's length or order: with the same length the
    // place at the selected one's index is that place, as the snapshot holds it.
    const size_t count = m_state.m_document.places().size();
    // The selection is kept as an index because reading a snapshot replaces the places and their
    // iterators. An index equal to count means nothing was selected.
    const auto index = has_selection()
        ? static_cast<size_t>(std::distance(m_state.m_document.places().begin(), m_state.m_selected))
        : count;
    // Handle, selection and renderers all refer to places of the present list, so they are let go
    // before the snapshot replaces it.
    m_handles.drop();
    select_place(m_state.m_document.places().end());
    drop_place_renderers();
    try {
        if (back)
            m_state.m_document.undo_state();
        else
            m_state.m_document.redo_state();
    } catch (const std::exception& error) {
        // A damaged snapshot leaves the places read before the damage; the editing goes on.
        error_log << "Could not read the editor's snapshot: " << error.what() << std::endl;
    }
    // Taken again from the list as it is now, also after a failed read; the end set above belonged
    // to the list before the step.
    m_state.m_selected = m_state.m_document.places().end();
    add_place_renderers();
    Places& places = m_state.m_document.places();
    // With the third of 5 places selected, the index is 2. Undoing a move leaves 5 places and
    // selects index 2 again; undoing a creation leaves 4, and nothing is selected.
    if (index < count && places.size() == count)
        select_place(std::next(places.begin(), static_cast<std::ptrdiff_t>(index)));
    else
        m_panel.clear_position();
}

void LevelEditor::undo() { step_history(true); }

void LevelEditor::redo() { step_history(false); }

void LevelEditor::copy_params()
{
    // The clipboard gets its own copy, so later edits of the place do not change it. With nothing
    // selected the earlier contents stay.
    if (const logic::Presentation* shown = m_state.selected_presentation())
        g_clipboard = std::make_shared<logic::ObjDrawingParams>(shown->m_params);
}

void LevelEditor::paste_params()
{
    // The snapshot must be taken before the parameters change, or undo would have nothing older to
    // return to.
    m_state.m_document.save_state();
    logic::Presentation* shown = m_state.selected_presentation();
    if (!shown || !clipboard())
        return;
    // Copied by value: the clipboard stays filled and can be pasted onto further places.
    shown->m_params = *clipboard();
    refresh();
}

void LevelEditor::set_mode(int32_t mode)
{
    // Setting the same mode again leaves a drag in progress alone.
    if (mode != m_state.m_mode)
        m_handles.drop();
    m_state.m_mode = mode;
}

void LevelEditor::delete_place()
{
    m_state.m_document.save_state();
    if (!m_state.has_selection())
        return;
    // A handle held on the place would outlive it.
    m_handles.drop();
    // The renderer is found by the place's address, so it is detached while the place still
    // exists.
    m_state.detach_renderer(&*m_state.m_selected);
    m_state.m_document.places().erase(m_state.m_selected);
    // The erase made m_selected invalid, so the selection moves to the end at once.
    select_place(m_state.m_document.places().end());
}

SlidebarWithEdit& LevelEditor::row(const std::string& suffix) { return m_panel.controls().row(suffix); }
tovak::ui::EditBox& LevelEditor::edit(const std::string& suffix) { return m_panel.controls().edit(suffix); }
tovak::ui::ImageCheckButton& LevelEditor::check(const std::string& suffix) { return m_panel.controls().check(suffix); }
tovak::ui::ListBox& LevelEditor::list(const std::string& suffix) { return m_panel.controls().list(suffix); }
tovak::ui::ImageTextPushButton& LevelEditor::button(const std::string& suffix)
{
    return m_panel.controls().button(suffix);
}

} // namespace tovak::brakken::editor
