// The level editor's panel ("menu/editor-interface"): its 36 controls in a column at the left of
// the field (coordinates, buttons, check boxes, the key, group, shadow and level lists, the
// parameter rows with their sliders and edit boxes), the places of its status lines and hue
// strips, and one dialog level ("dialogs/") that the editor's levels list offers besides the
// campaign's.
#include "tools/datagen/Areas.h"
#include "tools/datagen/Paint.h"

#include <cstdlib>
#include <set>
#include <string>

namespace datagen {

namespace {

const std::string kRoot = "editor-interface";
const char* const kButtonStates[] = {"normal", "active", "selected", "disabled"};
// A list's scroll bar: as wide as its arrows are high; its three looks (normal, hovered,
// pressed) those of the editor's buttons.
constexpr int kScrollWidth = 12, kScrollThumb = 16;
const char* const kScrollStates[] = {"normal", "active", "selected"};
const uint32_t kScrollFills[] = {0xD8C8A0, 0xE8D8B0, 0xB8A880};
const char* const kCheckLooks[] = {"normal", "active", "selected", "disabled", "checked-normal", "checked-active",
    "checked-selected", "checked-disabled"};

// A small plain box: the edit boxes' and lists' ground, the check boxes, the slider's parts.
Canvas Box(int w, int h, uint32_t fill, uint32_t edge)
{
    Canvas c(w, h);
    c.ForEach([&](int x, int y, Rgba& px) {
        px = (x == 0 || y == 0 || x == w - 1 || y == h - 1) ? Hex(edge) : Hex(fill);
        px.a = 1.0f;
    });
    return c;
}

// A check box: a box with a cross when checked, lighter when hovered.
Canvas CheckLook(int look, bool checked)
{
    Canvas c = Box(14, 14, look == 1 ? 0xF4F0E0 : (look == 3 ? 0xA0A0A0 : 0xE4E0D0), 0x303030);
    if (checked)
        c.ForEach([](int x, int y, Rgba& px) {
            if (x >= 3 && x <= 10 && (x == y || x == 13 - y))
                px = Hex(0x202020);
        });
    return c;
}

// An arrow of a list's scroll bar: a button's box with a small dark triangle pointing up or down.
Canvas ScrollArrow(int state, bool up)
{
    Canvas c = Box(kScrollWidth, kScrollWidth, kScrollFills[state], 0x303030);
    c.ForEach([up](int x, int y, Rgba& px) {
        const int row = up ? y - 3 : kScrollWidth - 4 - y; // 0 at the point
        if (row >= 0 && row <= 3 && std::abs(2 * x - (kScrollWidth - 1)) <= 2 * row + 1)
            px = Hex(0x202020);
    });
    return c;
}

std::string P(const std::string& suffix) { return kRoot + suffix; }

// The dialog level behind the elder's dialog: the study and the valley behind its window, as in
// the first level (its places are written by the placement tool).
const char* const kDialogLevel = R"(<?xml version="1.0" encoding="utf-8"?>
<file>
  <level>
    <play_params play_mode="by_title" random_filling_percentage="100">
      <necessary_objects num="1" output_group="1" obj0="objects/teacup" />
    </play_params>
    <window0 position="0; 0" dimensions="800; 600" />
    <plane0 dimensions="800; 600" />
    <plane1 dimensions="1600; 600" />
  </level>
</file>
)";

} // namespace

void GenerateEditor(Area& area)
{
    ManifestSection common{"Common", "data", {}}, fonts{"Common", "data", {}};
    XmlNode& skin = area.skin;
    auto image = [&](const std::string& id, const std::string& file) {
        common.resources.push_back({Resource::Image, "menu/" + id, file, {}});
    };
    auto font = [&](const std::string& id) {
        fonts.resources.push_back({Resource::Font, "menu/" + id, FontPath("DebugFont"), {}});
    };
    auto place = [&](const std::string& path, int x, int y, int w, int h) {
        skin.Set(path, "position", Pair(x, y));
        skin.Set(path, "dimensions", Pair(w, h));
    };

    area.Picture("gui/editor/editor-field", [] { return Box(64, 16, 0xFFFFFF, 0x606060); });
    area.Picture("gui/editor/editor-list", [] { return Box(64, 64, 0xFAF8F0, 0x606060); });
    area.Picture("gui/editor/editor-track", [] { return Box(30, 6, 0x909090, 0x505050); });
    area.Picture("gui/editor/editor-thumb", [] { return Box(8, 14, 0xD8C8A0, 0x303030); });
    for (int i = 0; i < 4; ++i)
        area.Picture(std::string("gui/editor/editor-button-") + kButtonStates[i], [i] {
            return Box(58, 18, i == 1 ? 0xE8D8B0 : (i == 2 ? 0xB8A880 : (i == 3 ? 0xA0A0A0 : 0xD8C8A0)), 0x303030);
        });
    for (int look = 0; look < 8; ++look)
        area.Picture(std::string("gui/editor/editor-check-") + kCheckLooks[look],
            [look] { return CheckLook(look % 4, look >= 4); });
    for (int i = 0; i < 3; ++i) {
        const std::string state = kScrollStates[i];
        area.Picture("gui/editor/editor-scroll-thumb-" + state,
            [i] { return Box(kScrollWidth, kScrollThumb, kScrollFills[i], 0x303030); });
        area.Picture("gui/editor/editor-scroll-up-" + state, [i] { return ScrollArrow(i, true); });
        area.Picture("gui/editor/editor-scroll-down-" + state, [i] { return ScrollArrow(i, false); });
    }

    skin.Set(kRoot, "position", "0; 0");
    skin.Set(kRoot, "dimensions", "244; 560");

    auto edit = [&](const char* suffix, int x, int y, int w) {
        place(P(suffix), x, y, w, 16);
        image(P(suffix), "gui/editor/editor-field");
        skin.Set(P(suffix) + "/text", "color", ColorText(0, 0, 0));
        skin.Set(P(suffix) + "/hilite", "color", ColorText(120, 150, 220));
        skin.Set(P(suffix) + "/hilite_text", "color", ColorText(255, 255, 255));
        font(P(suffix) + "/font");
    };
    auto button = [&](const char* suffix, const char* caption, int x, int y, int w) {
        place(P(suffix), x, y, w, 18);
        const std::string key = std::string("editor") + suffix;
        skin.Set(P(suffix), "text_path", key);
        area.texts.SetText("buttons/" + key, caption);
        for (const char* state : kButtonStates) {
            image(P(suffix) + "/" + state, std::string("gui/editor/editor-button-") + state);
            skin.Set(P(suffix) + "/" + state, "color", ColorText(0, 0, 0));
        }
        font(P(suffix) + "/font");
    };
    auto check = [&](const char* suffix, int x, int y) {
        place(P(suffix), x, y, 14, 14);
        for (const char* look : kCheckLooks)
            image(P(suffix) + "/" + look, std::string("gui/editor/editor-check-") + look);
    };
    std::set<int> tracks; // the heights whose track is painted
    auto list = [&](const char* suffix, int x, int y, int w, int h) {
        place(P(suffix), x, y, w, h);
        image(P(suffix) + "/background", "gui/editor/editor-list");
        skin.Set(P(suffix) + "/text", "color", ColorText(0, 0, 0));
        skin.Set(P(suffix) + "/hilite", "color", ColorText(200, 210, 240));
        skin.Set(P(suffix) + "/select", "color", ColorText(90, 110, 180));
        skin.Set(P(suffix) + "/select_text", "color", ColorText(255, 255, 255));
        font(P(suffix) + "/font");
        // A list longer than its box shows a scroll bar down its right side, its track as high as
        // the list.
        const std::string bar = P(suffix) + "/scrollbar";
        skin.Set(bar, "dimensions", Pair(kScrollWidth, h));
        skin.Set(bar + "/thumb", "dimensions", Pair(kScrollWidth, kScrollThumb));
        const std::string track = "gui/editor/editor-scroll-track-" + std::to_string(h);
        if (tracks.insert(h).second)
            area.Picture(track, [h] { return Box(kScrollWidth, h, 0xE8E4D8, 0x606060); });
        image(bar + "/background", track);
        for (const char* state : kScrollStates) {
            image(bar + "/thumb_" + state, std::string("gui/editor/editor-scroll-thumb-") + state);
            image(bar + "/buttons/up/" + state, std::string("gui/editor/editor-scroll-up-") + state);
            image(bar + "/buttons/down/" + state, std::string("gui/editor/editor-scroll-down-") + state);
        }
    };
    auto row = [&](const char* suffix, int y) {
        const std::string slider = P(suffix) + "/slidebar";
        place(slider, 4, y, 150, 14);
        image(slider + "/track", "gui/editor/editor-track");
        image(slider + "/thumb", "gui/editor/editor-thumb");
        edit((std::string(suffix) + "/edit").c_str(), 158, y - 1, 82);
    };

    edit("/coord_x", 4, 4, 52);
    edit("/coord_y", 60, 4, 52);
    button("/obj_up", "Up", 4, 24, 56);
    button("/obj_down", "Down", 64, 24, 56);
    edit("/level", 116, 4, 40);
    list("/keys-list", 4, 70, 110, 48);
    edit("/key-curr", 118, 70, 62);
    edit("/parent-id", 160, 4, 80);
    check("/visible", 4, 48);
    button("/add-key", "Add", 118, 90, 58);
    button("/del-key", "Del", 182, 90, 58);
    button("/delete", "Delete", 124, 24, 56);
    button("/save", "Save", 184, 24, 56);
    button("/plane_inc", "+", 168, 46, 34);
    button("/plane_dec", "-", 130, 46, 34);
    button("/reread-objs", "Reread", 184, 70, 56);
    list("/groups-list", 4, 124, 116, 70);
    list("/group-list", 124, 124, 116, 70);
    const char* rows[] = {"/brightness", "/contrast", "/saturation", "/colors_shift", "/alpha", "/angle", "/scale"};
    int y = 256;
    for (const char* r : rows) {
        row(r, y);
        y += 18;
    }
    list("/shadows", 4, 198, 116, 52);
    for (const char* r : {"/shadow_alpha", "/shadow_angle", "/shadow_scale"}) {
        row(r, y);
        y += 18;
    }
    list("/levels", 124, 198, 116, 52);
    check("/colouring", 22, 48);
    check("/obj_light_on", 40, 48);
    check("/reflection_hor", 58, 48);
    check("/reflection_ver", 76, 48);
    row("/brush_size", y);
    y += 20;
    edit("/lighting_image", 4, y, 236);
    y += 22;

    // Text is drawn from its baseline.
    skin.Set(P("/mode_info"), "position", Pair(4, y + 12));
    skin.Set(P("/planes_info"), "position", Pair(4, y + 26));
    skin.Set(P("/mask_source"), "position", Pair(4, y + 40));
    skin.Set(P("/colors_lines"), "dimensions", "230; 5");
    skin.Set(P("/colors_lines/line0"), "position", Pair(4, y + 52));
    skin.Set(P("/colors_lines/line1"), "position", Pair(4, y + 62));

    area.resources.push_back(std::move(common));
    area.languageResources.push_back(std::move(fonts));
    area.File("logic/levels/dialogs/study.xml", kDialogLevel);
}

} // namespace datagen
