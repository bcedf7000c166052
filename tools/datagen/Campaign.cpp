// The campaign's screens: the chapter's map with a medallion per level, its first plane and the
// back button's brackets; the level-loading screen; the quest dialog band with its talkers and
// paging arrows; the scenario page and its picture; the story's dialogs ("dialogs.xml") and the
// map's music list.
#include "tools/datagen/Areas.h"
#include "tools/datagen/Paint.h"

#include <cmath>
#include <string>

namespace datagen {

namespace {

const char* const kStates[] = {"normal", "active", "selected", "disabled"};

// Where each level's medallion stands on the first chapter's map, and the level's name (the
// hidden-object levels name their own).
struct LevelSpot {
    const char* name;
    int x, y;
};
const LevelSpot kChapter0[] = {{nullptr, 120, 150}, {nullptr, 260, 250}, {nullptr, 420, 180}, {nullptr, 560, 290},
    {nullptr, 660, 160}, {nullptr, 180, 380}, {"The elder's hut", 380, 400}, {"Sunrise", 580, 430},
    {"The river path", 300, 470}, {"The tinker's bench", 700, 380}, {nullptr, 460, 290}};
constexpr int kMedallion = 64;

Canvas MapBackground(uint32_t seed)
{
    Canvas c(800, 600);
    NightSky(c, 660, 90, 30, seed);
    c.ForEach([&](int x, int y, Rgba& px) {
        const float hills = 220 - 50 * Fbm(x / 180.0f, 0.3f, seed + 3, 5);
        if (y > hills)
            px = Mix(Hex(0x1C2A22), Hex(0x0C1410), SmoothStep(hills, 600, float(y)));
        // A winding path between the rooms.
        const float path = 300 + 120 * std::sin(x / 130.0f) + 40 * Fbm(x / 60.0f, 2.0f, seed + 5, 3);
        if (y > hills && std::fabs(float(y) - path) < 7)
            px = Mix(px, Hex(0x6A5A3A), 0.6f);
    });
    return c;
}

Canvas Medallion(int index, bool active)
{
    Canvas c
        = Plaque(kMedallion, kMedallion, kMedallion / 2.0f, active ? 1.0f : 0.0f, false, false, uint32_t(211 + index));
    Lettering(c, FaceName::SerifBold, 28, std::to_string(index + 1), kMedallion / 2.0f, 42,
        active ? Hex(0xFFE2A0) : Hex(0xE8DCC0), 0.5f);
    return c;
}

Canvas FirstPlane()
{
    Canvas c(800, 110);
    c.ForEach([&](int x, int y, Rgba& px) {
        const float top = 40 + 30 * Fbm(x / 70.0f, 0.7f, 41, 4);
        if (y > top)
            px = Hex(0x06090A, std::min(1.0f, (y - top) / 20.0f));
    });
    return c;
}

Canvas Bracket(bool right)
{
    Canvas c(20, 40);
    c.ForEach([&](int x, int y, Rgba& px) {
        const float dx = right ? float(x) : float(19 - x);
        const float bend = std::fabs(float(y) - 19.5f) / 19.5f;
        if (std::fabs(dx - 4 - 10 * bend * bend) < 2.5f)
            px = Hex(0xE8C878);
    });
    return c;
}

Canvas Arrow(bool next, int state)
{
    Canvas c = Plaque(80, 34, 12, state == 1 ? 1.0f : 0.0f, state == 2, state == 3, 233);
    Lettering(
        c, FaceName::SansBold, 18, next ? "Next" : "Back", 40, 23, state == 3 ? Hex(0x7A7E8C) : Hex(0xF0E2BC), 0.5f);
    return c;
}

Canvas Talker(uint32_t tone, uint32_t seed)
{
    Canvas c(110, 130, Hex(0x1A1E2C));
    c.ForEach([&](int x, int y, Rgba& px) {
        const float head = std::hypot(x - 55.0f, y - 48.0f);
        const float shoulders = std::hypot((x - 55.0f) / 1.6f, y - 140.0f);
        if (head < 28 || shoulders < 50)
            px = Mix(Hex(tone), Hex(0x000000), 0.3f * Fbm(x / 20.0f, y / 20.0f, seed, 3));
    });
    return c;
}

Canvas Sunrise()
{
    Canvas c(800, 440);
    c.ForEach([&](int x, int y, Rgba& px) {
        px = Mix(Hex(0xF4C27A), Hex(0x5A4A8A), float(y) / 440.0f * 0.3f);
        if (std::hypot(x - 400.0f, y - 300.0f) < 60)
            px = Hex(0xFFF0C0);
        const float hills = 320 - 40 * Fbm(x / 150.0f, 0.2f, 61, 5);
        if (y > hills)
            px = Mix(Hex(0x3A3050), Hex(0x1A1828), SmoothStep(hills, 440, float(y)));
    });
    return c;
}

const char* const kDialogs = R"(<?xml version="1.0" encoding="utf-8"?>
<quests>
  <q header="The valley's story">
    <sub_quests>
      <d1 header="The elder">
        <dialog>
          <phrase talker="elder" text="You found the lamps. The valley is brighter already." />
          <phrase talker="hero" text="There is more to find. Where should I search next?" />
          <question talker="elder" text="Three ways lead on from here. Which will you take?">
            <answer text="Follow the river">
              <dialog>
                <phrase talker="elder" text="The river path is long and dark at this hour." />
                <question talker="hero" text="Then I will think again.">
                  <answer text="Back" />
                </question>
              </dialog>
            </answer>
            <answer text="Climb the tower">
              <active_if>
                <tower_open />
              </active_if>
            </answer>
            <answer text="Search the cellar" />
          </question>
        </dialog>
      </d1>
      <sunrise header="Sunrise">
        <dialog>
          <phrase talker="elder" text="Morning comes over the valley. The search goes on." />
        </dialog>
      </sunrise>
    </sub_quests>
  </q>
</quests>
)";

} // namespace

void GenerateCampaign(Area& area)
{
    ManifestSection common{"Common", "data", {}}, fonts{"Common", "data", {}};
    XmlNode& skin = area.skin;
    XmlNode& text = area.texts;
    const auto image = [&](const std::string& id, const std::string& file) {
        common.resources.push_back({Resource::Image, id, file, {}});
    };

    // The map.
    area.Picture("gui/backgrounds/chapter1", [] { return MapBackground(101); });
    area.Picture("gui/backgrounds/chapter2", [] { return MapBackground(202); });
    area.Picture("gui/backgrounds/campaign-first-plane", [] { return FirstPlane(); });
    area.Picture("gui/buttons/campaign-bracket-left", [] { return Bracket(false); });
    area.Picture("gui/buttons/campaign-bracket-right", [] { return Bracket(true); });
    skin.Set("campaign", "position", "0; 0");
    skin.Set("campaign", "dimensions", "800; 600");
    skin.Set("campaign/back", "position", "30; 548");
    skin.Set("campaign/back", "type", "small");
    skin.Set("campaign/back", "text_path", "back");
    skin.Set("campaign/text_choose_level", "color", ColorText(242, 222, 170));
    skin.Set("campaign/text_choose_level/position_center_by_x", "position", "400; 28");
    skin.Set("campaign/choosed_level", "color", ColorText(255, 214, 140));
    skin.Set("campaign/choosed_level/position_center_by_x", "position", "400; 520");
    fonts.resources.push_back({Resource::Font, "menu/campaign/text_choose_level", FontPath("font/title"), {}});
    fonts.resources.push_back({Resource::Font, "menu/campaign/choosed_level", FontPath("font/text"), {}});
    text.SetText("campaign/text_choose_level", "Choose a room to search");
    for (int i = 0; i < static_cast<int>(std::size(kChapter0)); ++i) {
        const std::string id = "level" + std::to_string(i + 1);
        const std::string at = "campaign/level-button/chapter0/button" + std::to_string(i);
        skin.Set(at, "id", id);
        skin.Set(at, "position", Pair(kChapter0[i].x, kChapter0[i].y));
        skin.Set(at, "dimensions", Pair(kMedallion, kMedallion));
        if (kChapter0[i].name != nullptr)
            text.SetText("campaign/levels/" + id, kChapter0[i].name);
        area.Picture("gui/buttons/levels/" + id + "-normal", [i] { return Medallion(i, false); });
        area.Picture("gui/buttons/levels/" + id + "-normal-active", [i] { return Medallion(i, true); });
    }

    // The level-loading screen: the start-up loading's picture and bar.
    skin.Set("LevelLoadingScreen", "position", "0; 0");
    skin.Set("LevelLoadingScreen", "dimensions", "800; 600");
    skin.Set("LevelLoadingScreen/background", "id", "menu/loading/background");
    skin.Set("LevelLoadingScreen/progress", "position", Pair(400 - 200, 520));
    skin.Set("LevelLoadingScreen/progress", "dimensions", "400; 22");
    image("menu/LevelLoadingScreen/progress", "gui/loading/progress-bar");

    // The quest dialog: a band along the bottom of the scene.
    area.Picture("gui/dialogs/quest-band", [] { return Panel(800, 270, 13); });
    image("menu/quest_dialog/background", "gui/dialogs/quest-band");
    skin.Set("quest_dialog", "position", "0; 330");
    skin.Set("quest_dialog", "dimensions", "800; 270");
    skin.Set("quest_dialog/background", "id", "menu/quest_dialog/background");
    skin.Set("quest_dialog/talker", "position", "24; 24");
    skin.Set("quest_dialog/text", "position", "156; 30");
    skin.Set("quest_dialog/text", "dimensions", "600; 90");
    skin.Set("quest_dialog/text", "color", ColorText(236, 230, 214));
    skin.Set("quest_dialog/talk_table/row0/cell0", "name", "text");
    skin.Set("quest_dialog/talk_table/row0/cell0", "halign", "left");
    skin.Set("quest_dialog/talk_table/row0/cell0", "valign", "top");
    skin.Set("quest_dialog/buttons_down_line", "position", "400; 250");
    skin.Set("quest_dialog/answers", "position", "156; 110");
    skin.Set("quest_dialog/answers", "offset", "0; 40");
    // The OK button stands on the bottom line and the answers in their column, both placed by the
    // screen; their own positions are only the defaults of the button.
    skin.Set("quest_dialog/ok", "type", "dialog");
    skin.Set("quest_dialog/ok", "text_path", "ok");
    skin.Set("quest_dialog/ok", "position", "338; 210");
    skin.Set("quest_dialog/answer", "type", "small");
    skin.Set("quest_dialog/answer", "text_path", "ok");
    skin.Set("quest_dialog/answer", "position", "156; 110");
    for (const char* arrow : {"next", "prev"}) {
        const bool next = std::string(arrow) == "next";
        skin.Set(std::string("quest_dialog/") + arrow, "position", next ? "700; 220" : "20; 220");
        skin.Set(std::string("quest_dialog/") + arrow, "dimensions", "80; 34");
        for (int s = 0; s < 4; ++s) {
            const std::string file = std::string("gui/dialogs/quest-") + arrow + "-" + kStates[s];
            area.Picture(file, [next, s] { return Arrow(next, s); });
            image(std::string("menu/quest_dialog/") + arrow + "/" + kStates[s], file);
        }
    }
    area.Picture("gui/talkers/elder", [] { return Talker(0xB89A6A, 71); });
    area.Picture("gui/talkers/hero", [] { return Talker(0x6A8AB8, 73); });
    image("root/quests/talkers/elder", "gui/talkers/elder");
    image("root/quests/talkers/hero", "gui/talkers/hero");
    fonts.resources.push_back({Resource::Font, "root/quests/font", FontPath("font/text"), {}});

    // The scenario page: a painting above a parchment strip with the story's line.
    area.Picture("gui/scenario/sunrise", [] { return Sunrise(); });
    area.Picture("gui/dialogs/scenario-page", [] { return Canvas(800, 600, Hex(0xE8DCC0)); });
    image("menu/scenario-action/background", "gui/dialogs/scenario-page");
    skin.Set("scenario-action", "position", "0; 0");
    skin.Set("scenario-action", "dimensions", "800; 600");
    skin.Set("scenario-action/background", "id", "menu/scenario-action/background");
    skin.Set("scenario-action/text", "position", "40; 470");
    skin.Set("scenario-action/text", "dimensions", "720; 60");
    skin.Set("scenario-action/next", "position", "680; 548");
    skin.Set("scenario-action/next", "dimensions", "80; 34");
    for (int s = 0; s < 4; ++s)
        image(std::string("menu/scenario-action/next/") + kStates[s],
            std::string("gui/dialogs/quest-next-") + kStates[s]);

    area.File("logic/levels/dialogs.xml", kDialogs);
    area.File("music/campaign.txt", "data/music/river-night.ogg\n");
    area.resources.push_back(std::move(common));
    area.languageResources.push_back(std::move(fonts));
}

} // namespace datagen
