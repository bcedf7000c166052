/*
 * Connects a game's logic to the desktop that shows it. The creator hands itself to the game's
 * init, which can then obtain callbacks, catalogue, history and level name through the overridden
 * methods. Notifications go straight to the desktop, while the reader callbacks load a level file
 * and pass it to the session's data reader. Starting a new game also applies the campaign handover
 * and resets the statistics; restoring one does neither.
 */
#include "gui/field/SimpleGameCreator.h"

#include "Core/ObjsDataReader.h"
#include "Core/PlaySession.h"
#include "Core/ProgressCampaignPlayer.h"
#include "gui/field/GameDesktop.h"
#include "gui/field/LevelInfo.h"
#include "gui/field/PlayerProgress.h"
#include "library/ui/XmlFile.h"
#include "logic/Game.h"
#include "logic/Mission.h"

#include <boost/make_shared.hpp>

namespace tovak::brakken::gui {

struct SimpleGameCreator::Impl_ {
    GameDesktop* desktop;
};

namespace {

// The level file, or null when it cannot be read.
std::unique_ptr<ui::XmlFile> load_level_file(const std::string& file)
{
    // The file is loaded anew at each call and belongs to the caller, so the document is gone once
    // the reader callback returns.
    auto document = std::make_unique<ui::XmlFile>();
    if (!document->load(file.c_str()))
        document.reset();
    return document;
}

} // namespace

SimpleGameCreator::SimpleGameCreator(GameDesktop& desktop) : m_impl(std::make_unique<Impl_>())
{
    m_impl->desktop = &desktop;
}

SimpleGameCreator::~SimpleGameCreator() = default;

boost::shared_ptr<logic::Mission> SimpleGameCreator::make_mission() { return boost::make_shared<logic::Mission>(); }

SimpleGameCreator::ObjCallback SimpleGameCreator::obj_added_callback()
{
    // The lambda captures the desktop, not this creator: it stays usable after the creator is
    // destroyed, but the desktop must outlive it. The other callbacks follow the same rule.
    GameDesktop& desktop = *m_impl->desktop;
    return [&desktop](boost::weak_ptr<logic::Obj> obj) { desktop.on_obj_added(obj); };
}

SimpleGameCreator::ObjQueryCallback SimpleGameCreator::obj_query_callback()
{
    GameDesktop& desktop = *m_impl->desktop;
    return [&desktop](logic::Obj* obj) { desktop.on_obj_changed(obj); };
}

SimpleGameCreator::ObjCallback SimpleGameCreator::obj_removed_callback()
{
    GameDesktop& desktop = *m_impl->desktop;
    return [&desktop](boost::weak_ptr<logic::Obj> obj) { desktop.on_obj_removed(obj); };
}

SimpleGameCreator::GameActionCallback SimpleGameCreator::game_action_callback()
{
    GameDesktop& desktop = *m_impl->desktop;
    return [&desktop](boost::shared_ptr<logic::GameAction> action) { desktop.on_game_action(action); };
}

SimpleGameCreator::MousePointCallback SimpleGameCreator::mouse_point_callback()
{
    GameDesktop& desktop = *m_impl->desktop;
    return [&desktop] { return desktop.mouse_position(); };
}

SimpleGameCreator::ObjShapeCallback SimpleGameCreator::obj_shape_callback()
{
    GameDesktop& desktop = *m_impl->desktop;
    return [&desktop](const logic::MaterialObj* obj) { return desktop.obj_shape_function(obj); };
}

SimpleGameCreator::PresentationReaderCallback SimpleGameCreator::presentation_reader_callback()
{
    GameDesktop& desktop = *m_impl->desktop;
    return [&desktop](const std::string& name, const std::string& file, const std::string& path) -> std::string {
        std::unique_ptr<ui::XmlFile> document = load_level_file(file);
        // A presentation without a name would become a catalogue entry named "".
        if (!document || document->get_string(path + "/@file_name").empty())
            return {};
        return desktop.session().objs_data_reader().read_obj_presentation(name, *document, path);
    };
}

SimpleGameCreator::ObjReaderCallback SimpleGameCreator::dyn_obj_reader_callback()
{
    GameDesktop& desktop = *m_impl->desktop;
    return [&desktop](const std::string& file, const std::string& path) -> std::string {
        std::unique_ptr<ui::XmlFile> document = load_level_file(file);
        // An unreadable file gives an empty string, the same answer as in the other two readers.
        return document ? desktop.session().objs_data_reader().read_dynamic_obj(*document, path, file) : std::string();
    };
}

SimpleGameCreator::ObjReaderCallback SimpleGameCreator::static_obj_reader_callback()
{
    GameDesktop& desktop = *m_impl->desktop;
    return [&desktop](const std::string& file, const std::string& path) -> std::string {
        std::unique_ptr<ui::XmlFile> document = load_level_file(file);
        return document ? desktop.session().objs_data_reader().read_static_obj(*document, path, file) : std::string();
    };
}

logic::ObjsDataManager SimpleGameCreator::objs_data() { return m_impl->desktop->session().objs_data_manager(); }

logic::PlayHistory SimpleGameCreator::play_history()
{
    // Without a current player the history goes back as default constructed. Otherwise the
    // record's tips become the progress value and its fouls the lives, matching GameRecordSource,
    // which reports the game's lives as fouls left.
    logic::PlayHistory history;
    boost::shared_ptr<core::CampaignPlayer> progress = current_progress(m_impl->desktop->session());
    if (!progress)
        return history;
    const core::CampaignPlayer::PlayRecord& record = progress->current();
    history.m_progress_value = record.tips;
    history.m_lives = record.fouls;
    for (const core::HeldItem& item : record.items)
        history.m_items.push_back({item.name, item.count});
    return history;
}

std::string SimpleGameCreator::level_name() { return m_impl->desktop->level_info().name(); }

void SimpleGameCreator::start_new_game()
{
    logic::Game& game = m_impl->desktop->game();
    // Init comes first, so the carried lives and points set below are not overwritten by it, and
    // the game time read at the end is that of the new game.
    game.init(*this);
    boost::shared_ptr<core::CampaignPlayer> progress = current_progress(m_impl->desktop->session());
    if (!progress)
        return;
    // Both conditions are needed: in another mode, or with the current level not finished, the
    // game keeps the values init gave it.
    if (progress->mode() == core::CampaignPlayer::kModeCampaign && progress->is_level_finished()) {
        const std::pair<int32_t, int32_t> carried = progress->level_handover();
        game.m_shown_lives = carried.first;
        game.m_points = carried.second;
    }
    core::Stats& stats = progress->mode_statistics(progress->mode());
    stats.clear();
    // The points are read after the handover: with (3, 1200) carried over, the game shows 3 lives
    // and the statistics start from 1200, so points earned earlier are part of the start value.
    // Clearing has to come before the two setters, or it could wipe what they store.
    stats.set_start_value(game.m_points);
    stats.set_time_mark(game.game_time());
}

// The same init with a stream added; its result is passed on as it is.
bool SimpleGameCreator::restore_game(io::IStream& stream) { return m_impl->desktop->game().init(*this, stream); }

} // namespace tovak::brakken::gui
