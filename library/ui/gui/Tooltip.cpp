/*
 * Draws a frame of nine images around one content control and fits its own size to that control.
 * The constructor reads border and padding from the skin, then rebuild() copies the skin image,
 * mirrors the copy as the flip flags say and cuts it into parts, which on_draw() places by the
 * same border sizes. Setting the content or flipping ends in place_content(), which moves the
 * content and resizes the tooltip. Borders, flags and parts must change together, since drawing
 * relies on them agreeing.
 */
#include "library/ui/gui/Tooltip.h"

#include "engine/graphics/Graphics.h"
#include "engine/graphics/MemoryImage.h"
#include "engine/widgets/WidgetManager.h"
#include "library/ui/Skin.h"
#include "library/ui/gui/ControlImpl.h"

#include <algorithm>

namespace tovak::ui {

namespace {

// The order must match the rectangles of frame_parts(), because cut() fills the parts by index and
// on_draw() picks them by these names.
enum Part { LeftEdge, TopEdge, RightEdge, BottomEdge, Centre, TopLeft, TopRight, BottomLeft, BottomRight };

// A copy of any image's pixels (0xAARRGGBB, row by row).
std::unique_ptr<Engine::MemoryImage> pixel_copy(Engine::Image& source)
{
    auto copy = std::make_unique<Engine::MemoryImage>();
    copy->Create(source.mWidth, source.mHeight);
    if (auto* memory = dynamic_cast<Engine::MemoryImage*>(&source)) {
        const uint32_t* bits = memory->GetBits();
        if (bits != nullptr)
            std::copy(bits, bits + source.mWidth * source.mHeight, copy->GetBits());
    } else {
        // An image that is not a memory image offers no pixels to copy here, so it is drawn into
        // the copy instead.
        Engine::Graphics g(copy.get());
        g.DrawImage(&source, 0, 0);
    }
    copy->OnBitsChanged();
    return copy;
}

std::unique_ptr<Engine::MemoryImage> part_of(const Engine::MemoryImage& source, const Engine::Rect& r)
{
    auto part = std::make_unique<Engine::MemoryImage>();
    // Borders wider than the image give a negative middle: 8 pixels with borders of 5 and 5 leave
    // -2, taken as 0.
    const int width = std::max(r.mWidth, 0);
    const int height = std::max(r.mHeight, 0);
    part->Create(width, height);
    const uint32_t* from = const_cast<Engine::MemoryImage&>(source).GetBits();
    uint32_t* to = part->GetBits();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int sx = r.mX + x;
            const int sy = r.mY + y;
            if (sx >= 0 && sy >= 0 && sx < source.mWidth && sy < source.mHeight)
                to[y * width + x] = from[sy * source.mWidth + sx];
        }
    part->OnBitsChanged();
    return part;
}

void mirror(Engine::MemoryImage& image, bool left_right)
{
    uint32_t* bits = image.GetBits();
    const int w = image.mWidth;
    const int h = image.mHeight;
    if (left_right) {
        for (int y = 0; y < h; ++y)
            std::reverse(bits + y * w, bits + (y + 1) * w);
    } else {
        // Half the rows are enough, as each swap settles two; with an odd height the middle row
        // stays.
        for (int y = 0; y < h / 2; ++y)
            std::swap_ranges(bits + y * w, bits + (y + 1) * w, bits + (h - 1 - y) * w);
    }
    image.OnBitsChanged();
}

} // namespace

struct Tooltip::Impl {
    int border[4] = {}; // left, top, right, bottom
    int padding[4] = {};
    std::array<std::unique_ptr<Engine::MemoryImage>, 9> parts;
    boost::shared_ptr<Control> content;
    std::string frame_path;
    bool flipped_h = false;
    bool flipped_v = false;
};

std::array<Engine::Rect, 9> Tooltip::frame_parts(int w, int h, int l, int t, int r, int b)
{
    // For a 30 x 20 image with borders 5, 4, 6, 3 the left edge is (0, 4, 5, 13), the centre (5,
    // 4, 19, 13) and the bottom-right corner (24, 17, 6, 3).
    return {Engine::Rect(0, t, l, h - t - b), Engine::Rect(l, 0, w - l - r, t), Engine::Rect(w - r, t, r, h - t - b),
        Engine::Rect(l, h - b, w - l - r, b), Engine::Rect(l, t, w - l - r, h - t - b), Engine::Rect(0, 0, l, t),
        Engine::Rect(w - r, 0, r, t), Engine::Rect(0, h - b, l, b), Engine::Rect(w - r, h - b, r, b)};
}

Tooltip::Tooltip(const std::string& skin_path) : m_impl(std::make_unique<Impl>())
{
    widget().mHasTransparencies = true;
    m_impl->frame_path = skin_path;
    Skin& skin = control_skin();
    const char* const sides[] = {"left", "top", "right", "bottom"};
    for (int i = 0; i < 4; ++i)
        m_impl->border[i] = skin.int_value(skin_path + "/border", sides[i]);
    for (int i = 0; i < 4; ++i)
        m_impl->padding[i] = skin.value_exist(skin_path + "/padding", sides[i])
            ? skin.int_value(skin_path + "/padding", sides[i])
            : m_impl->border[i];
    rebuild();
}

Tooltip::~Tooltip()
{
    // The manager must not keep a pointer to a widget that is going away.
    Engine::WidgetManager* manager = widget().mWidgetManager;
    if (manager != nullptr && manager->mPopupWidget == &widget())
        manager->RemovePopup();
    // Detached before the share is dropped, because the content may outlive the tooltip through
    // other shares.
    if (m_impl->content)
        m_impl->content->remove_from_parent();
    m_impl->content.reset();
}

void Tooltip::cut(const Engine::MemoryImage& frame)
{
    const int* b = m_impl->border;
    const auto rects = frame_parts(frame.mWidth, frame.mHeight, b[0], b[1], b[2], b[3]);
    for (size_t i = 0; i < rects.size(); ++i)
        m_impl->parts[i] = part_of(frame, rects[i]);
}

// The frame is cut again from the skin image, mirrored as the flags say.
void Tooltip::rebuild()
{
    // Mirroring works on a copy, so the skin's image stays as it is, and starting afresh from it
    // makes the result depend on the flags alone.
    auto frame = pixel_copy(*control_skin().image(m_impl->frame_path));
    if (m_impl->flipped_v)
        mirror(*frame, false);
    if (m_impl->flipped_h)
        mirror(*frame, true);
    cut(*frame);
}

void Tooltip::on_draw(Engine::Graphics& g)
{
    const Size size = dimensions();
    const int w = size.width;
    const int h = size.height;
    const int l = m_impl->border[0];
    const int t = m_impl->border[1];
    const int r = m_impl->border[2];
    const int b = m_impl->border[3];
    auto& p = m_impl->parts;
    const auto at = [&g](const std::unique_ptr<Engine::MemoryImage>& image, int x, int y) {
        if (image->mWidth > 0 && image->mHeight > 0)
            g.DrawImage(image.get(), x, y);
    };
    // Corners keep their size; edges stretch along one axis and the centre along both. A tooltip
    // smaller than its borders leaves no length to fill, and the part is skipped.
    const auto stretched = [&g](const std::unique_ptr<Engine::MemoryImage>& image, int x, int y, int sw, int sh) {
        if (image->mWidth > 0 && image->mHeight > 0 && sw > 0 && sh > 0)
            g.DrawImage(image.get(), x, y, sw, sh);
    };
    at(p[TopLeft], 0, 0);
    at(p[TopRight], w - r, 0);
    at(p[BottomLeft], 0, h - b);
    at(p[BottomRight], w - r, h - b);
    stretched(p[LeftEdge], 0, t, l, h - b - t);
    stretched(p[TopEdge], l, 0, w - r - l, t);
    stretched(p[RightEdge], w - r, t, r, h - b - t);
    stretched(p[BottomEdge], l, h - b, w - r - l, b);
    stretched(p[Centre], l, t, w - r - l, h - b - t);
}

void Tooltip::set_content(const boost::shared_ptr<Control>& content)
{
    if (m_impl->content && m_impl->content != content)
        m_impl->content->remove_from_parent();
    m_impl->content = content;
    if (content)
        add_child(*content);
    place_content();
}

void Tooltip::place_content()
{
    const auto& content = m_impl->content;
    // Without content the tooltip keeps its last size.
    if (!content)
        return;
    const int* pad = m_impl->padding;
    content->set_position({pad[0], pad[1]});
    const Size size = content->dimensions();
    // Padding 8, 6, 8, 6 around a 100 x 40 content gives 116 x 52.
    set_dimensions({pad[0] + pad[2] + size.width, pad[1] + pad[3] + size.height});
}

const boost::shared_ptr<Control>& Tooltip::content() const { return m_impl->content; }

void Tooltip::flip_horizontally()
{
    // The borders swap before rebuild(), which cuts the mirrored image by them: borders 5 and 9
    // become 9 and 5, so the wide part stays whole on its new side. The padding follows, and
    // place_content() then moves the content.
    std::swap(m_impl->border[0], m_impl->border[2]);
    std::swap(m_impl->padding[0], m_impl->padding[2]);
    m_impl->flipped_h = !m_impl->flipped_h;
    rebuild();
    place_content();
}

void Tooltip::flip_vertically()
{
    std::swap(m_impl->border[1], m_impl->border[3]);
    std::swap(m_impl->padding[1], m_impl->padding[3]);
    m_impl->flipped_v = !m_impl->flipped_v;
    rebuild();
    place_content();
}

bool Tooltip::flipped_horizontally() const { return m_impl->flipped_h; }
bool Tooltip::flipped_vertically() const { return m_impl->flipped_v; }
int Tooltip::padding_left() const { return m_impl->padding[0]; }
int Tooltip::padding_top() const { return m_impl->padding[1]; }
int Tooltip::padding_right() const { return m_impl->padding[2]; }
int Tooltip::padding_bottom() const { return m_impl->padding[3]; }
int Tooltip::border_left() const { return m_impl->border[0]; }
int Tooltip::border_top() const { return m_impl->border[1]; }
int Tooltip::border_right() const { return m_impl->border[2]; }
int Tooltip::border_bottom() const { return m_impl->border[3]; }

} // namespace tovak::ui
