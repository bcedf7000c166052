#pragma once
// The private part of the game field control, shared by the files that implement it: the level's
// start and frame step, drawing and the autosave; it holds the field's input and its answers to
// the game's events.
#include "Core/ImageCache.h"
#include "gui/field/AskedTrace.h"
#include "gui/field/FieldInput.h"
#include "gui/field/FieldLayer.h"
#include "gui/field/GameDesktop.h"
#include "gui/field/GameEventAnswers.h"
#include "gui/field/Interface.h"
#include "gui/field/LevelInfo.h"
#include "gui/field/LevelSoundsPlayer.h"
#include "gui/field/SimpleGameCreator.h"
#include "gui/render/FairyAppearance.h"
#include "gui/render/Lighting.h"
#include "logic/Game.h"

#include <boost/weak_ptr.hpp>
#include <cstdint>
#include <limits>
#include <list>
#include <memory>
#include <optional>

namespace tovak::ui {
class TextTooltip;
}

namespace tovak::brakken {
class Tutor;
}

namespace tovak::brakken::gui {

class EditorInterface;

struct GameDesktop::Impl_ {
    Impl_(GameDesktop& owner, FieldHost& field_host, const LevelInfo& level);
    ~Impl_();
    // Autosaves a campaign level in progress, resets the game, lets the renderers and the editor go.
    void tear_down();

    void prepare_game();
    void on_level_loading_complete();
    void calculate();
    void scroll(float dt);
    void handle_mission_end();
    void on_level_complete_closed();
    void update_cursor();
    void restore_cursor();
    void select_cursor(int32_t kind);
    void update_tips_tooltip();
    void draw(Engine::Graphics& g);
    // Whether this frame may keep and put back the still bottom of the first pass: a picture
    // whose pixels can be copied, the field covering what is drawn, no editor, no object open in
    // its separate window.
    bool layer_usable(Engine::Graphics& g, bool separate_open) const;
    // The part of the picture the panel's opaque background covers later in the pass (the
    // picture's coordinates): the kept bottom need not be put back there. Empty when none.
    Engine::Rect panel_cover(Engine::Graphics& g) const;
    // The words of the whole field: the picture drawn on, the field's place, the drawing modes.
    void add_field_words(Engine::Graphics& g, DrawKey& key) const;
    // The words of everything a still frame depends on beyond its renderers: the revisions last
    // taken, the renderer list's and the objects' counts, the game-wide state and the field's
    // words. Two frames with the same words between which no noted picture count changed differ
    // only in what their live renderers do.
    void add_still_words(Engine::Graphics& g, DrawKey& key, int32_t marking_mode, bool paused) const;
    // The frame's walk over every renderer: the finished dropped, the entries and the live
    // renderers listed anew, and each renderer from `advance_from` on advanced unless among
    // `updated` (sorted). Those before it were found quiet, with nothing changed since.
    void walk_renderers(float dt, bool paused, int32_t marking_mode,
        std::list<boost::shared_ptr<BasicRenderer>>::iterator advance_from);
    // A still frame's updates: only the live renderers advanced, in list order, while none of
    // them changes what a quiet renderer's update reads, finishes or moves in the drawing order.
    // Otherwise the place where that happened, from which the frame's walk advances the rest
    // (`updated` names those advanced); renderers.end() when all went well.
    std::list<boost::shared_ptr<BasicRenderer>>::iterator update_live(float dt);
    // What the updates of quiet renderers read beyond their own objects, in a few words.
    struct UpdateMarks {
        uint64_t watched = 0;
        uint64_t drawn = 0;
        size_t renderers = 0;
        const void* catalogue = nullptr;
        size_t catalogue_size = 0;
        bool operator==(const UpdateMarks&) const = default;
    };
    UpdateMarks update_marks() const;
    void draw_shapes(Engine::Graphics& g);

    void autosave();
    bool restore_autosave();

    math::Box2 visible_field_rect() const;

    GameDesktop* desktop;
    FieldHost* host;
    core::Session* session;
    Interface interface;
    std::unique_ptr<EditorInterface> editor;
    Callback on_menu;
    Callback on_pause;
    bool game_running = false;
    logic::Game game;
    float last_draw_time = 0.0f;
    SimpleGameCreator creator;
    std::list<boost::shared_ptr<BasicRenderer>> renderers;
    std::list<boost::weak_ptr<BasicRenderer>> ghosts;
    Callback on_level_complete;
    Callback on_mission_failed;
    Lighting lighting;
    bool scroll_left = false;
    bool scroll_right = false;
    LevelInfo level_info;
    bool cursor_saved = false;
    int32_t saved_cursor = 0;
    // Live ghost renderers and running take-object effects, counted: with two, the end of the first
    // must not free the field while the second lives.
    int32_t live_ghosts = 0;
    bool level_complete_shown = false;
    bool mission_failed_handled = false;
    int32_t running_take_effects = 0;
    bool auto_scroll = false;
    float auto_scroll_left = 0.0f;
    std::unique_ptr<Tutor> tutor;
    boost::shared_ptr<ui::TextTooltip> tips_tooltip;
    LevelSoundsPlayer level_sounds;
    float last_ghost_kick = -std::numeric_limits<float>::infinity();
    core::ImageCache image_cache;
    FairyAppearance fairy_step;
    FieldInput input;
    GameEventAnswers answers;
    AskedTrace asked_trace;

    // Draw entries of the last pass, kept so that a pass allocates nothing once warmed up.
    struct DrawEntry {
        int32_t plane;
        int32_t level;
        BasicRenderer* renderer;
        // The place in the renderer list, which orders entries of equal plane and level.
        uint32_t order;
        // The renderer answered quiet() at the walk.
        bool quiet;
    };
    std::vector<DrawEntry> entries;
    // The list places of the last frame's entries in drawing order, and room to put this
    // frame's entries in that order.
    std::vector<size_t> last_order;
    // The renderers' addresses in list order at the last pass, fetched ahead of the walk; a
    // renderer gone since costs only a wasted fetch.
    std::vector<uintptr_t> visit_addresses;
    std::vector<DrawEntry> reordered;
    // Puts the entries in the last frame's order when that order is still the sorted one; false
    // (entries untouched) otherwise.
    template <class Before>
    bool in_last_order(Before before)
    {
        const size_t count = entries.size();
        if (last_order.size() != count)
            return false;
        reordered.resize(count);
        for (size_t i = 0; i < count; ++i) {
            if (last_order[i] >= count)
                return false;
            reordered[i] = entries[last_order[i]];
            // Strictly ascending in an order with no ties: each entry taken once, and sorted.
            if (i > 0 && !before(reordered[i - 1], reordered[i]))
                return false;
        }
        entries.swap(reordered);
        return true;
    }
    // The still bottom of the first pass, kept as pixels (on the 3-D path as the device's
    // commands); `layer_cache` off draws every entry and leaves what is kept alone.
    FieldLayer layer;
    bool layer_cache = true;
    // Passing over still renderers. A frame whose still words equal the last frame's (see
    // add_still_words) reuses the last frame's entries and advances only the live renderers
    // (those not quiet at the last walk); the layer then reuses the words of the first
    // `reusable_entries` entries, quiet ones the last frame did not draw.
    DrawKey still_words[3];
    int still_current = 0;
    bool still_recorded = false; // the last frame left entries, live list and layer words to reuse
    std::vector<std::list<boost::shared_ptr<BasicRenderer>>::iterator> live;
    std::vector<const BasicRenderer*> updated;
    size_t reusable_entries = 0;
    bool passed_over = false; // the last frame kept its entries
    // The 3-D setting as the drawing pass read it: every renderer asks for it, and within one
    // pass the user's setting cannot change. Unset outside a pass, where it is read anew.
    std::optional<bool> drawing_acceleration_3d;
};

// "data/gui/images/" and the level file's "level/darkening/@file_name"; "" without one.
std::string darkening_image_path(const LevelInfo& level);

} // namespace tovak::brakken::gui
