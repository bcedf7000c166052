// The tutor: the two tooltip frames (plain, and with a pointer on the bottom edge 20 pixels in
// from the right corner) with their OK button and font, the overlay's skin, the texts of the
// lessons, the three highlight pictures of the panel's parts and the lesson sound.
#include "tools/datagen/Areas.h"
#include "tools/datagen/Paint.h"
#include "tools/datagen/Synth.h"

#include <algorithm>
#include <cmath>

namespace datagen {

namespace {

constexpr int kFrame = 96; // the frame pictures' size; the nine-part cut stretches their middle
constexpr int kBorder = 18;
constexpr int kPointer = 14; // the pointer's height below the frame
constexpr int kRate = 22050;

// A parchment panel with a gold rim; the pointer variant has its tip at the bottom edge, 20
// pixels in from the right, inside the bottom border.
Canvas TooltipFrame(bool pointer)
{
    Canvas c(kFrame, kFrame);
    const float bottom = pointer ? float(kFrame - kPointer) : float(kFrame);
    c.ForEach([&](int x, int y, Rgba& px) {
        const float fx = x + 0.5f, fy = y + 0.5f;
        const float d = SdBox(fx, fy, kFrame / 2.0f, bottom / 2.0f, kFrame / 2.0f - 2, bottom / 2.0f - 2, 8);
        bool inside = d < 0;
        float rim = std::fabs(d + 2.0f);
        if (pointer && !inside) {
            // The pointer: a triangle from the panel's lower edge down to the tip.
            const float tipX = kFrame - 20.0f, tipY = float(kFrame);
            const float t = (fy - (bottom - 2)) / (tipY - (bottom - 2));
            const float half = 9.0f * (1.0f - t);
            if (t >= 0 && t <= 1 && std::fabs(fx - tipX) < half) {
                inside = true;
                rim = std::fabs(std::fabs(fx - tipX) - half);
            }
        }
        if (!inside)
            return;
        px = Mix(Hex(0xF4E8C8), Hex(0xE2D2A6), Fbm(x / 20.0f, y / 20.0f, 91, 3));
        if (rim < 2.0f)
            px = Hex(0xB08A3A);
    });
    return c;
}

// A soft, fully opaque region with a feathered edge: where it is opaque the overlay is clear.
Canvas Region(int width, int height)
{
    Canvas c(width, height);
    c.ForEach([&](int x, int y, Rgba& px) {
        const float d = SdBox(x + 0.5f, y + 0.5f, width / 2.0f, height / 2.0f, width / 2.0f - 1, height / 2.0f - 1, 10);
        const float a = std::clamp(-d / 6.0f, 0.0f, 1.0f);
        px = Rgba{1.0f, 1.0f, 1.0f, a};
    });
    return c;
}

std::vector<float> LessonSound()
{
    using namespace synth;
    std::vector<float> s(size_t(kRate * 1.2f), 0.0f);
    Bell(s, kRate, 0.0f, NoteHz(79), 0.5f, 0.6f);
    Bell(s, kRate, 0.12f, NoteHz(84), 0.4f, 0.7f);
    s = Reverb(s, kRate, 0.3f, 0.6f);
    Normalise(s, 0.5f, kRate);
    return s;
}

struct Lesson {
    const char* key;
    const char* text;
};

const Lesson kLessons[] = {
    {"bad_clicks", "Careful! Clicking at random wakes the ghosts. Look closely before you click."},
    {"search_by_title", "Find the objects named in this list. Click an object in the scene to take it."},
    {"search_pairs", "Each line asks for a pair: find both objects of it."},
    {"search_differences", "Two pictures, a few differences: click what is not the same."},
    {"search_by_image", "Find the objects these pictures show."},
    {"ghost", "A ghost! Click it before it flies away, or it takes one of your lives."},
    {"ghosts", "Here you see your lives. Each wrong click brings a ghost closer."},
    {"tip", "Stuck? The tip button shows you where an object hides."},
    {"dyn_obj", "This object can be opened or moved. Click it to see what it hides."},
    {"candlestick", "Put a candle in the candlestick to bring light into the room."},
    {"candlestick_with_candle", "Now light the candle with the match."},
    {"candle", "A candle: take it for the candlestick."},
    {"match", "A match lights the candle."},
    {"time", "Here runs the time you spend in the room."},
    {"fairy", "The fairy! Click her for a tip of your own."},
    {"gears", "Set the loose gears on the axes so that the first gear turns the last."},
    {"linematch", "Drag a row or a column: three stones alike in a line vanish. Fill the bar to open the lock."},
    {"puzzle", "Drag the pieces to their places to make the picture whole."},
    {"pipe", "Click the pipes to turn them until the water reaches its goal."},
};

} // namespace

void GenerateTutor(Area& area)
{
    XmlNode& skin = area.skin;
    ManifestSection common{"Common", "data", {}};
    ManifestSection fonts{"Common", "data", {}};
    for (const bool pointer : {false, true}) {
        const std::string path = pointer ? "tutor/tooltip_with_pointer" : "tutor/tooltip";
        const std::string file = pointer ? "gui/tutor/tooltip_with_pointer" : "gui/tutor/tooltip";
        area.Picture(file, [pointer] { return TooltipFrame(pointer); });
        common.resources.push_back({Resource::Image, "menu/" + path, file, {}});
        const std::string bottom = std::to_string(pointer ? kBorder + kPointer : kBorder);
        skin.Set(path + "/border", "left", std::to_string(kBorder));
        skin.Set(path + "/border", "top", std::to_string(kBorder));
        skin.Set(path + "/border", "right", std::to_string(kBorder));
        skin.Set(path + "/border", "bottom", bottom);
        skin.Set(path + "/padding", "left", "16");
        skin.Set(path + "/padding", "top", "14");
        skin.Set(path + "/padding", "right", "16");
        skin.Set(path + "/padding", "bottom", pointer ? "24" : "12");
        skin.Set(path + "/text", "color", ColorText(58, 40, 20));
        fonts.resources.push_back({Resource::Font, "menu/" + path + "/font", FontPath("font/text"), {}});
    }
    // Placed by the tooltip's layout, centred under the text.
    skin.Set("tutor/tooltip/ok", "position", "0; 0");
    skin.Set("tutor/tooltip/ok", "type", "dialog");
    skin.Set("tutor/tooltip/ok", "text_path", "ok");
    skin.Set("empty_screen", "position", "0; 0");
    skin.Set("empty_screen", "dimensions", "800; 600");
    for (const Lesson& lesson : kLessons)
        area.texts.SetText(std::string("tutor/") + lesson.key, lesson.text);

    // The panel's parts the lessons point at, kept bright on the overlay: a feathered margin of 6
    // pixels around the tasks list (304, 514, 300 x 82), the lives' window (200, 522, 92 x 68) and
    // the clock, whose text is centred on (699, 566) below the tip button.
    struct Region {
        const char* path;
        const char* file;
        int x, y, w, h;
    };
    const Region regions[] = {
        {"game/interface/tasks_list/region_without_dark", "gui/images/tasks_list_region_without_dark", 298, 508, 312,
            94},
        {"game/interface/ghosts/region_without_dark", "gui/images/ghosts_region_without_dark", 194, 516, 104, 80},
        {"game/interface/time/region_without_dark", "gui/images/game_time_region_without_dark", 644, 558, 110, 38},
    };
    for (const auto& r : regions) {
        area.commonSkin.Set(r.path, "position", Pair(r.x, r.y));
        area.Picture(r.file, [r] { return datagen::Region(r.w, r.h); });
    }
    area.Sound("sound/game/lesson", LessonSound(), kRate, 1, 3.0f);
    area.resources.push_back(std::move(common));
    area.languageResources.push_back(std::move(fonts));
}

} // namespace datagen
