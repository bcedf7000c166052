// The autosave of a campaign level the player leaves unfinished: one file per player and level,
// holding the level info and the running game's body, written over the old one only once whole,
// and consumed by the next start of the level.
#include "Core/PlaySession.h"
#include "Core/PlayersSave.h"
#include "Core/ProgressCampaignPlayer.h"
#include "gui/field/GameDesktopImpl.h"
#include "gui/field/PlayerProgress.h"
#include "gui/render/EffectRenderers.h"
#include "library/FileStreams.h"
#include "library/FileSystem.h"
#include "library/Logger.h"
#include "logic/Mission.h"

#include <stdexcept>

namespace tovak::brakken::gui {

namespace {
constexpr int kExceptionMask = io::state_bad | io::state_fail | io::state_object_lost;
}

void GameDesktop::autosave_if_in_progress()
{
    const Impl_& impl = *m_impl;
    if (impl.game_running && impl.game.mission() && impl.game.mission()->state() == logic::Mission::running)
        m_impl->autosave();
}

void GameDesktop::autosave() { m_impl->autosave(); }

bool GameDesktop::restore_autosave() { return m_impl->restore_autosave(); }

void GameDesktop::Impl_::autosave()
{
    const boost::shared_ptr<core::LevelID> level_id = level_info.level_id();
    if (!level_id)
        return;
    const std::string path = session->saved_game_path(level_id->level);
    if (path.empty())
        return;
    // An object whose opening effect still runs is saved open: the effect is not part of the
    // save, and an object saved half-opened would never open again.
    for (const boost::shared_ptr<BasicRenderer>& renderer : renderers)
        if (auto* opening = dynamic_cast<OpenObjRenderer*>(renderer.get()))
            opening->finish_opening();
    create_directories(path.c_str());
    try {
        // Opened with truncation, the stream writes beside the old file and takes its place only
        // once closed whole, so a failure at any point leaves the previous save as it was.
        io::OFStream out(path.c_str(), mode_out | mode_trunc, kExceptionMask);
        out.put8(0);
        level_info.write(out);
        game.write(out);
        out.close();
        if (!out.good())
            throw std::runtime_error("The autosave " + path + " could not be written");
        if (boost::shared_ptr<core::CampaignPlayer> progress = current_progress(*session))
            progress->current().assign_from_game(GameRecordSource(game));
        // The player's record follows the save onto the disk: it holds the level to resume, the
        // answered dialogs before it and the campaign clock, which a crash must not set back
        // behind the save.
        core::save_players(session->profiles());
    } catch (const std::exception& error) {
        error_log << "The autosave " << path << " was not written: " << error.what() << std::endl;
    }
}

bool GameDesktop::Impl_::restore_autosave()
{
    const boost::shared_ptr<core::LevelID> level_id = level_info.level_id();
    if (!level_id)
        return false;
    const std::string path = session->saved_game_path(level_id->level);
    if (path.empty() || !path_exists(path.c_str()))
        return false;
    const LevelInfo kept = level_info;
    try {
        io::IFStream in(path.c_str(), mode_in, kExceptionMask);
        renderers.clear();
        DrawKey::next_revision();
        uint8_t version = 0;
        in.get8(version);
        level_info.read(in);
        lighting.set_darkness(darkening_image_path(level_info));
        if (!creator.restore_game(in))
            throw std::runtime_error("its game is damaged");
        if (on_pause)
            on_pause();
        return true;
    } catch (const std::exception& error) {
        error_log << "The autosave " << path << " was not restored: " << error.what() << std::endl;
        level_info = kept;
        lighting.set_darkness("");
        game.reset();
        return false;
    }
}

} // namespace tovak::brakken::gui
