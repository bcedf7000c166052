/*
 * Runs one jigsaw round. create copies the settings, loads the background and lets PieceBuilder
 * cut the pieces, each of which gets a random start in one of four boxes around the picture's
 * place. From then on presses, releases, updates and drawing are handed on to the pieces. The
 * piece list is the state they share, and its order decides both what is drawn on top and what the
 * mouse picks first. Position queries read the stored settings, so they need a create that no
 * clear has followed.
 */
#include "puzzle/Puzzle.h"

#include "Core/ImageLoader.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/MemoryImage.h"
#include "library/Logger.h"
#include "library/ProfileTimeMeasure.h"
#include "minigames/OwnSettings.h"
#include "minigames/SettingsKeys.h"
#include "puzzle/Piece.h"
#include "puzzle/PieceBuilder.h"
#include "puzzle/PuzzleSettings.h"
#include "puzzle/ZoneBox.h"
#include "puzzle/ZoneCompound.h"

#include <algorithm>
#include <boost/make_shared.hpp>

namespace tovak::puzzle {

namespace {

// The screen area, the picture's place and the shadow's offset are added to the pictures' sizes
// and to each other: they stay within the reach of a board.
void check_settings(const PuzzleSettings& s)
{
    minigames::check_size(s.m_node, s.m_node + "/@screen_size", s.m_screen_size.x, s.m_screen_size.y);
    minigames::check_position(s.m_node, s.m_node + "/@image_pos", s.m_image_pos.x, s.m_image_pos.y);
    minigames::check_position(s.m_node, s.m_node + "/piece/shadow/@shift", s.m_shadow_shift.x, s.m_shadow_shift.y);
}

} // namespace

struct Puzzle::Impl_ {
    Puzzle* owner;
    boost::shared_ptr<PuzzleSettings> settings;
    boost::shared_ptr<Engine::Image> background;
    std::vector<boost::shared_ptr<Piece>> pieces;
};

Puzzle::Puzzle() : m_impl(new Impl_{this, {}, {}, {}}) { }

// Defaulted here and not in the header, because unique_ptr needs the complete Impl_ to delete it.
Puzzle::~Puzzle() = default;

void Puzzle::create(const ui::MiniGameSettingsBase& settings)
{
    // The old round goes first, so an error raised further down leaves no earlier pieces behind.
    clear();
    const PuzzleSettings& own = minigames::own_settings<PuzzleSettings>(settings, "puzzle");
    check_settings(own);
    // Stored before build runs, since build and settings() both read this copy; later changes to
    // the caller's object do not reach the puzzle.
    m_impl->settings = boost::make_shared<PuzzleSettings>(own);
    build();
}

void Puzzle::build()
{
    const PuzzleSettings& settings = *m_impl->settings;
    m_impl->background = brakken::core::load_image_file(settings.m_back_fname, true);
    int place_width = 0;
    int place_height = 0;
    // Without a background the place shrinks to a point and the four boxes together cover the
    // whole screen.
    if (m_impl->background) {
        place_width = m_impl->background->mWidth;
        place_height = m_impl->background->mHeight;
    } else {
        tovak::warning_log << "The puzzle background \"" << settings.m_back_fname
                           << "\" does not load; the picture's place is taken as 0 x 0" << std::endl;
    }

    const float sw = static_cast<float>(settings.m_screen_size.x);
    const float sh = static_cast<float>(settings.m_screen_size.y);
    const float ix = static_cast<float>(settings.m_image_pos.x);
    const float iy = static_cast<float>(settings.m_image_pos.y);
    const float ir = static_cast<float>(settings.m_image_pos.x + place_width);
    const float ib = static_cast<float>(settings.m_image_pos.y + place_height);
    ZoneCompound scatter;
    // Above, below, left and right of the place, without overlap. With a screen of 800 x 600 and a
    // 400 x 300 background at 100, 50 the areas are 40000, 200000, 30000 and 90000, so the box
    // below gets 5 of 9 pieces on average.
    const float boxes[4][4] = {{0, 0, sw, iy}, {0, ib, sw, sh}, {0, iy, ix, ib}, {ir, iy, sw, ib}};
    for (const auto& b : boxes) {
        auto box = boost::make_shared<ZoneBox>();
        box->set_rect(b[0], b[1], b[2], b[3]);
        scatter.add(box);
    }

    for (boost::shared_ptr<Piece>& piece : PieceBuilder::build(*this, settings)) {
        // Rounding can leave the area-weighted draw above the sum of the areas: the last box then
        // takes the piece.
        boost::shared_ptr<Zone> picked = scatter.pick_member();
        // The cast holds because only ZoneBox objects were added above, and back() exists because
        // there are four of them.
        const auto& box = static_cast<const ZoneBox&>(picked ? *picked : *scatter.members().back());
        const float w = static_cast<float>(piece->image().mWidth);
        const float h = static_cast<float>(piece->image().mHeight);
        ZoneBox room;
        // Takes the piece's size off the right and bottom, so that a piece drawn from its top left
        // corner stays inside the box. Where it does not fit, the range closes to the near edge: a
        // box from 0 to 100 and a piece 130 wide give max(0, -30) = 0, and the piece starts at 0.
        room.set_rect(
            box.left(), box.top(), std::max(box.left(), box.right() - w), std::max(box.top(), box.bottom() - h));
        const math::Point2f start = room.random_point();
        piece->set_position(static_cast<int>(start.x), static_cast<int>(start.y));
        m_impl->pieces.push_back(std::move(piece));
    }
}

void Puzzle::clear()
{
    m_impl->settings.reset();
    m_impl->background.reset();
    m_impl->pieces.clear();
}

math::Point2i Puzzle::mouse_position() const
{
    const PuzzleSettings& s = settings();
    return s.m_mouse_position ? s.m_mouse_position() : math::Point2i();
}

math::Point2i Puzzle::image_pos() const { return settings().m_image_pos; }

const PuzzleSettings& Puzzle::settings() const { return *m_impl->settings; }

const std::vector<boost::shared_ptr<Piece>>& Puzzle::pieces() const { return m_impl->pieces; }

const boost::shared_ptr<Engine::Image>& Puzzle::background() const { return m_impl->background; }

Piece* Puzzle::piece_at_mouse() const
{
    const math::Point2i mouse = mouse_position();
    // Backwards through the drawing order, so the loose piece drawn last, and thus on top, wins.
    // Attached pieces are passed over and cannot be picked up again.
    for (auto piece = m_impl->pieces.rbegin(); piece != m_impl->pieces.rend(); ++piece)
        if (!(*piece)->is_attached() && (*piece)->hit_test(mouse))
            return piece->get();
    return nullptr;
}

void Puzzle::on_select_press()
{
    if (Piece* piece = piece_at_mouse())
        piece->grab();
}

void Puzzle::on_select_release()
{
    // Every piece is told, as the puzzle keeps no record of which one was grabbed.
    for (const auto& piece : m_impl->pieces)
        piece->release();
}

bool Puzzle::is_complete()
{
    // An empty list counts as complete, because all_of is true when there is nothing to test.
    return std::all_of(
        m_impl->pieces.begin(), m_impl->pieces.end(), [](const auto& piece) { return piece->is_placed(); });
}

void Puzzle::on_update(float dt)
{
    ProfileTimeMeasure measure("Puzzle::on_update()");
    for (const auto& piece : m_impl->pieces)
        piece->update(dt);
}

void Puzzle::draw(Engine::Graphics& graphics)
{
    // Must come before image_pos(), which dereferences the settings; before create and after clear
    // there are none.
    if (!m_impl->settings)
        return;
    if (m_impl->background)
        graphics.DrawImage(m_impl->background.get(), image_pos().x, image_pos().y);
    // Two passes keep the loose pieces above all attached ones, whatever their places in the list.
    for (const auto& piece : m_impl->pieces)
        if (piece->is_attached())
            piece->draw(graphics);
    for (const auto& piece : m_impl->pieces)
        if (!piece->is_attached())
            piece->draw(graphics);
}

} // namespace tovak::puzzle
