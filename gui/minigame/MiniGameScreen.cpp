/*
 * Hosts one mini-game as a screen: it builds the controls and the game, then each frame settles
 * pausing, advances the game and reacts to what it reports. Completion, a board without moves and
 * a lost focus each lead to a dialog, whose callback continues the game or closes the screen. The
 * screen class is a thin shell over Impl_, which holds the shared state, such as the shown
 * progress and the last cursor applied. Callers learn the outcome through the three optional
 * callbacks.
 */
#include "gui/minigame/MiniGameScreen.h"

#include "Core/CursorManager.h"
#include "Core/GameActionListeners.h"
#include "Core/PlaySession.h"
#include "Core/Profile.h"
#include "Core/ProgressCampaignPlayer.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Image.h"
#include "gui/field/Tutor.h"
#include "gui/minigame/MiniGameScreenImpl.h"
#include "gui/minigame/MiniGameTutor.h"
#include "gui/render/ImageCorners.h"
#include "gui/screens/ConfirmScreens.h"
#include "gui/screens/GamePauseScreen.h"
#include "gui/screens/MessageScreens.h"
#include "gui/screens/ScreenSystem.h"
#include "gui/screens/SessionController.h"
#include "library/ProfileTimeMeasure.h"
#include "library/ui/XmlFile.h"
#include "library/ui/gui/ImageTextPushButton.h"
#include "library/ui/gui/MiniGameBase.h"
#include "library/ui/gui/ScreenControl.h"
#include "logic/GameAction.h"
#include "logic/GameSettings.h"
#include "minigames/HostServices.h"
#include "minigames/SettingsFile.h"
#include "platform/Trace.h"

#include <boost/make_shared.hpp>
#include <cmath>

namespace tovak::brakken::gui {

namespace {

const char* const kCloseButton = "menu/game/interface/close_dyn_obj";
const char* const kProgressImage = "data\\Gui\\MiniGames\\progress";
const char* const kProgressPatch = "data\\Gui\\MiniGames\\progress_patch";
const char* const kFrameImage = "data//gui//backgrounds//dyn_obj_frame";
const char* const kCompleteSound = "data//sound//game//mini_game_complete";

// Loading and building are separated: the function returned here shares ownership of the document,
// so it is still there when the host functions exist and the game can be made.
MiniGameScreen::PartsMaker parts_from(
    std::shared_ptr<ui::XmlFile> document, const std::string& file, const std::string& type, const std::string& node)
{
    return [document, file, type, node](
               const MiniGameHostFunctions& host) { return make_mini_game_parts(type, *document, file, node, host); };
}

} // namespace

MiniGameScreen::Impl_::Impl_(
    MiniGameScreen& owner_, const std::string& skin_root, const std::string& type_name_, const PartsMaker& make)
    : owner(owner_), type_name(type_name_)
{
    tovak::ui::Control& root = owner.control();
    // The boards are laid out on the whole game screen unless the skin gives the screen its size.
    if (root.dimensions() == tovak::ui::Size(0, 0))
        root.set_dimensions(tovak::ui::screen_size());
    // The input control lies under the close button, which is offered the events first.
    input = std::make_unique<InputControl>(root, *this);
    input->set_dimensions(root.dimensions());
    close_button = std::make_unique<tovak::ui::ImageTextPushButton>(root, kCloseButton);
    tutor = make_mini_game_tutor(owner);

    tovak::ui::Skin& skin = *tovak::ui::skin();
    // An empty name leaves the background null, and drawing then starts with the game itself.
    const std::string background_file = skin.value<std::string>(skin_root, "background");
    if (!background_file.empty())
        background = skin.load_image_file(background_file);
    progress_image = skin.load_image_file(kProgressImage);
    progress_patch = skin.load_image_file(kProgressPatch);
    frame_image = skin.load_image_file(kFrameImage);

    close_button->set_callback([this] { on_close(); });
    const math::Point2<int> offset = skin.offset(kCloseButton);
    // The skin's offset is measured from the right edge: on a root 800 wide, a button 40 wide with
    // an offset of 10 starts at 750.
    close_button->set_position({root.dimensions().width - close_button->dimensions().width - offset.x, offset.y});

    // Both functions hold this object's address and look up the mouse or controller when called,
    // so they must not be used after it is gone.
    MiniGameHostFunctions host;
    host.mouse_position = [this] { return mouse_position(); };
    host.post_event = [this](int32_t kind) { post_event(kind); };
    parts = make(host);

    // Only line matching has a bar. Its image, anchor and motion must be ready before the first
    // on_calculate steps them.
    if (is_linematch()) {
        progress_anchor = tovak::ui::common_skin()->position(skin_root + "/progress");
        progress_spot.set_image(progress_image.get());
        const math::Dimensions2<int> size = progress_spot.image_size();
        progress_spot.set_dimensions(size.width, size.height);
        const std::string bar = skin_root + "/progress";
        progress_motion.start(0.0f, skin.value<float>(bar, "speed_max", true, 0.0f),
            skin.value<float>(bar, "accel", true, 0.0f), skin.value<float>(bar, "back_accel_path", true, 0.0f));
    }
    // The puzzle has its own completion texts; the other types share one set.
    completion_skin_path = type_name == "puzzle" ? "menu/ObjectComplete" : "menu/LockOpen";
}

MiniGameScreen::Impl_::~Impl_()
{
    // The game is destroyed explicitly first, while the settings it reads and the rest of this
    // object still exist.
    parts.game.reset();
    tutor.reset();
}

bool MiniGameScreen::Impl_::on_top() const { return owner.screen_system().top_screen() == &owner; }

math::Point2<int> MiniGameScreen::Impl_::mouse_position() const
{
    // Games work in the control's own coordinates: a mouse at (500, 300) over an origin of (100,
    // 50) is reported as (400, 250).
    const math::Point2<int> mouse = owner.screen_system().mouse_position();
    const tovak::ui::Point origin = owner.control().absolute_position();
    return {mouse.x - origin.x, mouse.y - origin.y};
}

void MiniGameScreen::Impl_::post_event(int32_t kind) const
{
    const auto& controller = owner.session_controller();
    // Without a controller there is nobody to notify and the event is dropped. The action carries
    // only its kind, with a null data pointer.
    if (controller)
        controller->session().game_action_listeners().notify(
            logic::GameAction(kind, boost::shared_ptr<logic::GameActionData>()));
}

void MiniGameScreen::Impl_::complete()
{
    // The event goes out when the dialog opens, before the player accepts it; on_complete waits
    // for the acceptance. While the dialog lies above this screen, on_top() is false, which keeps
    // on_calculate from completing the game again on the next frame.
    post_event(logic::action_mini_game_completed);
    auto dialog = boost::make_shared<LevelCompleteScreen>(owner.screen_system(), [this] { on_completion_accepted(); });
    dialog->set_texts(completion_skin_path);
    owner.session_controller()->push_modal_screen(dialog);
    minigames::play_sound(kCompleteSound);
}

void MiniGameScreen::Impl_::on_completion_accepted()
{
    // The first pop is for the dialog and the second for this screen, so the order of the stack
    // matters here. The callback comes after both.
    owner.screen_system().pop_screen();
    owner.screen_system().pop_screen();
    if (on_complete)
        on_complete();
}

void MiniGameScreen::Impl_::on_close()
{
    // Here the callback comes before the pop, the reverse of the order after completion.
    if (on_exit)
        on_exit();
    owner.screen_system().pop_screen();
}

void MiniGameScreen::Impl_::open_pause_dialog()
{
    boost::shared_ptr<GamePauseScreen> pause = owner.session_controller()->pause_screen();
    // The pause screen belongs to the controller, so the resume callback is set each time it is
    // opened from here.
    pause->set_on_resume([this] { on_pause_closed(); });
    owner.screen_system().push_modal_screen(pause.get());
}

void MiniGameScreen::Impl_::on_pause_closed() { game().resume(); }

void MiniGameScreen::Impl_::on_shuffle_accepted()
{
    // on_calculate paused the game when it offered the shuffle. The new board is made before
    // resuming, so play goes on with moves available.
    parts.shuffle();
    game().resume();
}

void MiniGameScreen::Impl_::apply_cursor()
{
    const int kind = game().cursor_kind();
    // Called each frame, but the cursor manager hears only of changes. The game's own kind is
    // remembered, not the converted one.
    if (kind == applied_cursor)
        return;
    applied_cursor = kind;
    owner.screen_system().cursor_manager().set_cursor(mini_game_cursor(kind, type_name == "puzzle"));
}

void MiniGameScreen::Impl_::restore_pointer()
{
    // The value -1 means that no game cursor is in force, so there is nothing to undo. Setting it
    // again lets a later apply_cursor take effect even for the same kind as before.
    if (applied_cursor == -1)
        return;
    applied_cursor = -1;
    owner.screen_system().cursor_manager().set_cursor(CursorManager::pointer);
}

void MiniGameScreen::Impl_::trace_board()
{
    // Tracing is tested before the text is built, so an untraced run does not pay for reading the
    // board each frame.
    if (!parts.board_state || !platform::TraceEnabled())
        return;
    std::string state = parts.board_state();
    // An empty state does not clear the remembered one: a board that moves and comes to rest
    // unchanged is not written twice.
    if (state.empty() || state == traced_board)
        return;
    traced_board = std::move(state);
    platform::TraceLine("board " + type_name + " " + traced_board);
}

void MiniGameScreen::Impl_::add_play_time(float dt) const
{
    const auto& controller = owner.session_controller();
    if (!controller)
        return;
    // Without a profile or a campaign player the time is not counted anywhere.
    if (boost::shared_ptr<core::Profile> profile = controller->session().current_profile())
        if (boost::shared_ptr<core::CampaignPlayer> player = profile->get_property<core::CampaignPlayer>())
            player->current().time += dt;
}

MiniGameScreen::MiniGameScreen(
    ScreenSystem& system, const std::string& skin_root, const std::string& type_name, const std::string& settings_node)
    : MiniGameScreen(system, skin_root, type_name,
        parts_from(minigames::load_settings_file(minigames::settings_file_name()), minigames::settings_file_name(),
            type_name, settings_node))
{
}

// The base screen is built before Impl_, whose constructor already uses this screen's control.
MiniGameScreen::MiniGameScreen(
    ScreenSystem& system, const std::string& skin_root, const std::string& type_name, const PartsMaker& make)
    : BasicScreen(system, skin_root), m_impl(std::make_unique<Impl_>(*this, skin_root, type_name, make))
{
    set_playlist_shuffled(true);
}

// Defined here, where Impl_ is a complete type, as the unique pointer needs to destroy it.
MiniGameScreen::~MiniGameScreen() = default;

void MiniGameScreen::set_on_complete(const Callback& callback) { m_impl->on_complete = callback; }
void MiniGameScreen::set_on_exit(const Callback& callback) { m_impl->on_exit = callback; }
void MiniGameScreen::set_on_close_request(const Callback& callback) { m_impl->on_close_request = callback; }

tovak::ui::MiniGameBase* MiniGameScreen::mini_game() const { return m_impl->parts.game.get(); }

const std::string& MiniGameScreen::type_name() const { return m_impl->type_name; }

float MiniGameScreen::shown_progress() const { return m_impl->progress; }

const tovak::ui::Control& MiniGameScreen::close_button() const { return *m_impl->close_button; }

int MiniGameScreen::progress_bar_x() const { return m_impl->progress_spot.position().x; }

void MiniGameScreen::on_calculate()
{
    ProfileTimeMeasure scope("MiniGameScreen::on_calculate()");
    BasicScreen::on_calculate();
    Impl_& impl = *m_impl;
    tovak::ui::MiniGameBase& game = impl.game();

    // With focus, the game pauses while another screen covers this one and resumes once this one
    // is on top again. Without focus it pauses and opens the pause dialog, once only, because a
    // paused game skips that branch. A complete game is left alone, so it gets no pause dialog.
    if (!game.is_complete()) {
        if (screen_system().has_focus()) {
            if (!impl.on_top() && !game.is_paused())
                game.pause();
            if (impl.on_top() && game.is_paused())
                game.resume();
        } else if (!game.is_paused()) {
            game.pause();
            impl.open_pause_dialog();
        }
    }

    // The interval is in milliseconds and the games count in seconds: 10 becomes 0.01.
    const float dt = static_cast<float>(screen_system().update_interval()) * 0.001f;
    game.update(dt);
    impl.trace_board();
    // The player's time runs on while the game is paused, as the campaign counts it.
    impl.add_play_time(dt);

    // Line matching also waits until its bar is full. The progress tested here was stepped in an
    // earlier frame, so the dialog comes at the earliest one frame after the bar fills.
    if (game.is_complete() && logic::game_settings().auto_mission_complete && impl.on_top()
        && (!impl.is_linematch() || impl.progress == 1.0f)) {
        impl.complete();
    }

    if (impl.is_linematch()) {
        // on_top() is asked again because complete() above may just have opened a dialog. Pausing
        // the game afterwards keeps the same offer from being made again on the next frame.
        if (!game.is_paused() && impl.parts.needs_shuffle() && impl.on_top()) {
            boost::shared_ptr<LineMatchNeedShuffleScreen> shuffle(
                create_linematch_need_shuffle_screen(screen_system()));
            // The capture refers to the Impl_ object owned by the screen, not to the local name,
            // so it stays valid after this method returns.
            shuffle->set_on_accept([&impl] { impl.on_shuffle_accepted(); });
            session_controller()->push_modal_screen(shuffle);
            game.pause();
        }
        const float target = impl.parts.progress_target();
        // The bar approaches the target through the motion instead of jumping to it, and goes on
        // doing so while the game is paused.
        impl.progress = impl.progress_motion.step(dt, impl.progress, target);
        impl.progress_spot.set_position(
            {progress_bar_left(impl.progress_anchor.x, impl.progress_spot.dimensions().width, impl.progress),
                impl.progress_anchor.y});
    }

    if (!game.is_complete())
        impl.apply_cursor();

    // The tutor stands still while the game is paused or complete, and there may be none.
    if (!game.is_complete() && !game.is_paused() && impl.tutor)
        impl.tutor->update();
}

void MiniGameScreen::on_popped()
{
    BasicScreen::on_popped();
    // The screen below sets no cursor when it comes back on top: the game's hand or grip would
    // stay over it.
    m_impl->restore_pointer();
    // This comes after the cursor is restored, and follows leaving by the close button as well as
    // leaving after completion.
    if (m_impl->on_close_request)
        m_impl->on_close_request();
}

void MiniGameScreen::on_screen_control_draw(Engine::Graphics& g)
{
    ProfileTimeMeasure scope("MiniGameScreen::on_screen_control_draw()");
    Impl_& impl = *m_impl;
    if (impl.background)
        g.DrawImage(impl.background.get(), 0, 0);
    impl.game().draw(g);
    // At progress 0 the bar lies wholly left of its anchor, so it is skipped along with its patch.
    // The patch is drawn after the bar in order to lie over it, and the frame's corners come last,
    // above everything else.
    if (impl.progress != 0.0f) {
        impl.progress_spot.draw(g);
        if (impl.progress_patch)
            g.DrawImage(impl.progress_patch.get(), 0, 0);
    }
    const tovak::ui::Size size = control().dimensions();
    draw_image_corners(g, impl.frame_image.get(), math::Box2{0, 0, size.width, size.height});
}

MiniGameScreen* create_minigame_screen(
    ScreenSystem& system, const std::string& type_name, const std::string& settings_node)
{
    // The file is loaded once, and the same document serves to find the skin root and later to
    // build the game. The caller takes ownership of the returned screen.
    const std::string file = minigames::settings_file_name();
    std::shared_ptr<ui::XmlFile> document = minigames::load_settings_file(file);
    const std::string skin_root = minigames::screen_skin_root(*document, settings_node);
    return new MiniGameScreen(system, skin_root, type_name, parts_from(document, file, type_name, settings_node));
}

} // namespace tovak::brakken::gui
