// The buttons of the mini-games and of the stories kept off what their screens show: a button over
// a loose puzzle piece or a gear in the tray takes the click meant for it, and one over a panel of
// a story hides a corner of its picture.
#include "engine/resources/ImageLib.h"
#include "tools/datagen/lint/CampaignRules.h"
#include "tools/datagen/lint/LintText.h"
#include "tools/datagen/lint/XmlTree.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace datalint {

namespace fs = std::filesystem;

namespace {

// Compares the screen rectangles of two skin buttons with the areas that boards and story pages
// occupy, and reports each overlap. The skins and manifests are loaded first, because button sizes
// come from the pictures the manifests name. Mini-game boards are then turned into lists of named
// areas by the attributes they carry, and stories into panels and large pictures. Each pair of
// button and area goes through one overlap test, which ignores empty rectangles, so an unknown
// size yields no finding.
struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool Empty() const { return right <= left || bottom <= top; }
    // Right and bottom are exclusive, so rectangles that only share an edge do not meet: 0 to 10
    // and 10 to 20 are apart.
    bool Meets(const Rect& other) const
    {
        return !Empty() && !other.Empty() && left < other.right && other.left < right && top < other.bottom
            && other.top < bottom;
    }
    std::string Text() const
    {
        return "(" + std::to_string(left) + ", " + std::to_string(top) + ") to (" + std::to_string(right) + ", "
            + std::to_string(bottom) + ")";
    }
};

// Made for a single run: the maps are filled first and then only read, and the findings are moved
// out at the end.
class ButtonsCheck {
public:
    explicit ButtonsCheck(const fs::path& data) : mData(data) { }

    std::vector<Finding> Run()
    {
        // Without both skins there is nothing to place, so the run ends with no findings.
        if (!ReadFlat("skin_en.xml", mSkin) || !ReadFlat("common_skin.xml", mCommon))
            return {};
        ReadManifest("resources.xml");
        // Read second, so an image id present in both manifests takes its path from this one.
        ReadManifest("resources_en.xml");
        CheckMiniGames();
        CheckComics();
        return std::move(mFindings);
    }

private:
    bool ReadFlat(const std::string& rel, std::map<std::string, std::string>& keys)
    {
        XmlTree root;
        std::string error;
        if (!fs::is_regular_file(mData / rel) || !ReadXmlTree(mData / rel, root, error))
            return false; // the file checks report it
        root.Flatten(keys);
        return true;
    }

    // Image ids and the pictures they name (below the data folder, without extension).
    void ReadManifest(const std::string& rel)
    {
        XmlTree root;
        std::string error;
        if (!fs::is_regular_file(mData / rel) || !ReadXmlTree(mData / rel, root, error))
            return;
        for (const XmlTree& section : root.children)
            for (const XmlTree& resource : section.children)
                if (resource.name == "Image")
                    mImages[resource.Attribute("id")] = resource.Attribute("path");
    }

    // The picture below the data folder (a path with or without "data/", without extension).
    std::unique_ptr<ImageLib::Image> Picture(std::string path) const
    {
        // Slashes and case are settled before the prefix is tested, so "Data\GUI\Back" becomes
        // "gui/back".
        std::replace(path.begin(), path.end(), '\\', '/');
        std::transform(path.begin(), path.end(), path.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        if (path.rfind("data/", 0) == 0)
            path = path.substr(5);
        // The first extension that exists wins, so a .tga hides a .jpg of the same name. The
        // caller owns the image and gets null when no file matches.
        for (const char* ext : {".tga", ".jpg", ".gif", ".png"})
            if (fs::is_regular_file(mData / (path + ext)))
                return std::unique_ptr<ImageLib::Image>(ImageLib::GetImage((mData / (path + ext)).string(), false));
        return nullptr;
    }

    // Where a captioned button of the skin stands: its position and its style's picture's size.
    bool ButtonSize(const std::string& node, int& width, int& height) const
    {
        // A button without a type and a type without a picture both end at mImages.end(), so one
        // test covers them. The type "round" would look up "menu/buttons/round/normal".
        const auto type = mSkin.find(node + "/@type");
        const auto image
            = type == mSkin.end() ? mImages.end() : mImages.find("menu/buttons/" + type->second + "/normal");
        if (image == mImages.end())
            return false;
        const std::unique_ptr<ImageLib::Image> picture = Picture(image->second);
        if (!picture)
            return false;
        width = picture->GetWidth();
        height = picture->GetHeight();
        return true;
    }

    std::string Skin(const std::string& key) const
    {
        const auto found = mSkin.find(key);
        return found == mSkin.end() ? std::string() : found->second;
    }

    // Findings are filed under the skin and the button's key, whichever file the covered area came
    // from, since the button's place is set in the skin.
    void Off(const std::string& button, const Rect& at, const Rect& area, const std::string& what)
    {
        if (at.Meets(area))
            mFindings.push_back(
                {"skin_en.xml", button, "the button at " + at.Text() + " lies over " + what + " at " + area.Text()});
    }

    // The host places the close button in its screen's top right corner, "offset" in from it.
    void CheckMiniGames()
    {
        const std::string rel = "logic/levels/mini_games.xml";
        const std::string close = "menu/game/interface/close_dyn_obj";
        XmlTree boards;
        std::string error;
        int bw = 0, bh = 0, ox = 0, oy = 0;
        if (!fs::is_regular_file(mData / rel) || !ReadXmlTree(mData / rel, boards, error) || !ButtonSize(close, bw, bh))
            return;
        SkinPair(Skin(close + "/@offset"), ox, oy);
        std::map<std::string, std::string> shared;
        boards.Flatten(shared);
        // Set before the loop because BoardAreas builds the key of the shared pipe cell size from
        // it.
        mBoardsRoot = boards.name;
        for (const XmlTree& board : boards.children) {
            // A board that names no screen skin has no known width, so its close button cannot be
            // placed.
            if (!board.Has("screen_skin_name"))
                continue;
            int sw = 0, sh = 0;
            if (!SkinPair(Skin("menu/" + board.Attribute("screen_skin_name") + "/@dimensions"), sw, sh))
                continue;
            // Measured from the right edge: on a screen 1024 wide, a 40 by 30 button with offset
            // 10, 8 covers (974, 8) to (1014, 38).
            const Rect button{sw - bw - ox, oy, sw - ox, oy + bh};
            for (const auto& [area, what] : BoardAreas(board, shared))
                Off(close, button, area, what + " of the board " + board.name);
        }
    }

    std::vector<std::pair<Rect, std::string>> BoardAreas(
        const XmlTree& board, const std::map<std::string, std::string>& shared) const
    {
        std::vector<std::pair<Rect, std::string>> areas;
        // The kinds are tested independently, so a board carrying the attributes of several gets
        // the areas of each.
        if (board.Has("mask_fname"))
            PuzzleAreas(board, areas);
        if (board.Has("gears_images_dir"))
            GearsAreas(board, areas);
        if (const XmlTree* cells = board.Child("board")) {
            int x = 0, y = 0, rows = 0, columns = 0, cw = 0, ch = 0;
            SkinPair(cells->Attribute("pos"), x, y);
            // Rows come first in this pair, while x is scaled by columns and y by rows below.
            SkinPair(cells->Attribute("rows_cols"), rows, columns);
            const auto size = shared.find(mBoardsRoot + "/pipe/elements/@size");
            // Cells with their own picture folder take the size shared by the whole file;
            // otherwise the first element's picture decides, and its width serves as the height
            // too.
            if (cells->Has("cells_images_dir") && size != shared.end()) {
                SkinPair(size->second, cw, ch);
            } else if (const XmlTree* first = board.Child("element0")) {
                // A line-matching cell is as wide as its stone's picture.
                if (auto picture
                    = Picture(board.Attribute("cells_images_dir") + "/" + first->Attribute("id") + "_normal0"))
                    cw = ch = picture->GetWidth();
            }
            // With pos 100, 50, six rows, eight columns and cells of 40, this is (100, 50) to
            // (420, 290). A cell size still at 0 makes it empty, and it then meets nothing.
            areas.push_back({{x, y, x + columns * cw, y + rows * ch}, "the cells"});
        }
        return areas;
    }

    // The picture's place, and every box the loose pieces are scattered in, widened where the
    // largest piece does not fit the box (such a piece starts at the box's left or top edge).
    void PuzzleAreas(const XmlTree& board, std::vector<std::pair<Rect, std::string>>& areas) const
    {
        const std::unique_ptr<ImageLib::Image> mask = Picture(board.Attribute("mask_fname"));
        const std::unique_ptr<ImageLib::Image> back = Picture(board.Attribute("back_fname"));
        int sw = 0, sh = 0, ix = 0, iy = 0;
        // The areas depend on both pictures and both pairs, so a board lacking one of them adds
        // nothing here.
        if (!mask || !back || !SkinPair(board.Attribute("screen_size"), sw, sh)
            || !SkinPair(board.Attribute("image_pos"), ix, iy))
            return;
        const int ir = ix + back->GetWidth(), ib = iy + back->GetHeight();
        areas.push_back({{ix, iy, ir, ib}, "the picture"});
        // Each colour of the mask but black is a loose piece: the largest one's bounding box.
        const int w = mask->GetWidth(), h = mask->GetHeight();
        std::map<uint32_t, Rect> pieces;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                uint32_t colour = mask->GetBits()[size_t(y) * w + x];
                // A pixel with zero alpha is made opaque before comparing, so a mask with an empty
                // alpha channel still splits by colour, and its black is still skipped.
                if ((colour >> 24) == 0)
                    colour |= 0xFF000000u;
                if (colour == 0xFF000000u)
                    continue;
                // emplace leaves a known colour's box alone, and the lines below grow it either
                // way. Pixels (3, 5) and (7, 6) give 3, 5, 8, 7: a piece 5 wide and 2 high.
                auto [it, added] = pieces.emplace(colour, Rect{x, y, x + 1, y + 1});
                Rect& r = it->second;
                r = {std::min(r.left, x), std::min(r.top, y), std::max(r.right, x + 1), std::max(r.bottom, y + 1)};
            }
        // Width and height are maximised separately, so they may come from two different pieces;
        // the box they form holds any piece.
        int pw = 0, ph = 0;
        for (const auto& [colour, r] : pieces) {
            pw = std::max(pw, r.right - r.left);
            ph = std::max(ph, r.bottom - r.top);
        }
        // Above, below, left and right of the picture, without overlap. For a 1024 by 768 screen
        // and a picture from (200, 100) to (800, 600), the left box is (0, 100) to (200, 600); a
        // piece 250 wide pushes its right edge to 250.
        const Rect boxes[] = {{0, 0, sw, iy}, {0, ib, sw, sh}, {0, iy, ix, ib}, {ir, iy, sw, ib}};
        for (const Rect& box : boxes)
            if (!box.Empty())
                areas.push_back(
                    {{box.left, box.top, std::max(box.left + pw, box.right), std::max(box.top + ph, box.bottom)},
                        "the loose pieces"});
    }

    // The column of loose gears in the middle of the layout field, the axes with the largest gear
    // on them, and whatever the border picture draws.
    void GearsAreas(const XmlTree& board, std::vector<std::pair<Rect, std::string>>& areas) const
    {
        std::map<std::string, std::string> keys;
        board.Flatten(keys);
        // A missing key comes back as an empty string, which strtof turns into 0.
        auto get = [&](const std::string& key) {
            const auto found = keys.find(board.name + "/" + key);
            return found == keys.end() ? std::string() : found->second;
        };
        const float tooth = std::strtof(get("gears/tooth/@h").c_str(), nullptr);
        const float pitch = std::strtof(get("gears/tooth/@l0").c_str(), nullptr)
            + std::strtof(get("gears/tooth/@d").c_str(), nullptr);
        float radius = 0.0f;
        // Gears are numbered from 0 without gaps, as the first missing tooth count ends the loop.
        // Teeth times pitch is taken as the circumference: 20 teeth at pitch 12 give 240 /
        // 6.2831855 = 38.2, plus a tooth of 6 makes 44.2.
        for (int i = 0; keys.count(board.name + "/gears/gear" + std::to_string(i) + "/@n"); ++i)
            radius = std::max(radius,
                std::strtof(get("gears/gear" + std::to_string(i) + "/@n").c_str(), nullptr) * pitch / 6.2831855f
                    + tooth);
        // Rounded up so the square around an axis holds the whole gear: 44.2 becomes 45.
        const int r = static_cast<int>(std::ceil(radius));
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        // Centred between the field's sides and one largest gear wide: from 100 to 500 with r =
        // 45, it spans 255 to 345.
        if (SkinPair(get("game_field/@min"), x0, y0) && SkinPair(get("game_field/@max"), x1, y1))
            areas.push_back({{(x0 + x1) / 2 - r, y0, (x0 + x1) / 2 + r, y1}, "the loose gears"});
        for (int i = 0;; ++i) {
            int x = 0, y = 0;
            if (!SkinPair(get("points/@point" + std::to_string(i)), x, y))
                break;
            areas.push_back({{x - r, y - r, x + r, y + r}, "the gear on axis " + std::to_string(i)});
        }
        if (const auto border = Picture(board.Attribute("game_field_border"))) {
            // Starts inside out, so the first drawn pixel sets all four sides. A border with
            // nothing drawn stays empty and meets nothing.
            Rect drawn{border->GetWidth(), border->GetHeight(), 0, 0};
            for (int y = 0; y < border->GetHeight(); ++y)
                for (int x = 0; x < border->GetWidth(); ++x)
                    if ((border->GetBits()[size_t(y) * border->GetWidth() + x] >> 24) > 16)
                        drawn = {std::min(drawn.left, x), std::min(drawn.top, y), std::max(drawn.right, x + 1),
                            std::max(drawn.bottom, y + 1)};
            areas.push_back({drawn, "the board's frame and tray"});
        }
    }

    // The comics' next button and every story's page: the opening one and each the campaign tells.
    void CheckComics()
    {
        const std::string next = "menu/comics/next";
        int bw = 0, bh = 0, x = 0, y = 0;
        if (!ButtonSize(next, bw, bh) || !SkinPair(Skin(next + "/@position"), x, y))
            return;
        const Rect button{x, y, x + bw, y + bh};
        // Each entry pairs a skin path for the panels with a folder for the pictures. The opening
        // story is entered by hand, so it is checked even when the campaign cannot be read.
        std::vector<std::pair<std::string, std::string>> stories = {{"menu/comics/start", "data/gui/comics/start"}};
        XmlTree campaign;
        std::string error;
        if (fs::is_regular_file(mData / "logic/levels/campaign.xml")
            && ReadXmlTree(mData / "logic/levels/campaign.xml", campaign, error))
            Comics(campaign, stories);
        int sw = 0, sh = 0;
        SkinPair(Skin("menu/comics/@dimensions"), sw, sh);
        const auto top = mCommon.find("menu/comics/@position_y");
        const int y0 = top == mCommon.end() ? 0 : std::atoi(top->second.c_str());
        for (const auto& [fragments, images] : stories)
            for (int i = 0;; ++i) {
                const std::string at = fragments + "/fragment" + std::to_string(i);
                int fx = 0, fy = 0, fw = 0, fh = 0;
                const auto position = mCommon.find(at + "/@position"), size = mCommon.find(at + "/@dimensions");
                // Panels count up from 0, and the first one lacking a position or size ends its
                // story; later numbers are not looked at.
                if (position == mCommon.end() || size == mCommon.end())
                    break;
                SkinPair(position->second, fx, fy);
                SkinPair(size->second, fw, fh);
                Off(next, button, {fx, fy, fx + fw, fy + fh}, "the panel " + at);
                // A story is tested in two views: its panels at their places, and each picture at
                // full size. A missing picture skips only the second test.
                if (const auto picture = Picture(images + "/image" + std::to_string(i))) {
                    // Centred across the screen: 1024 wide with a picture of 800 starts at 112.
                    const int px = (sw - picture->GetWidth()) / 2;
                    Off(next, button, {px, y0, px + picture->GetWidth(), y0 + picture->GetHeight()},
                        "the picture " + images + "/image" + std::to_string(i) + " shown large");
                }
            }
    }

    // Walks the whole tree, so a story is found at any depth; a story told twice is entered twice.
    static void Comics(const XmlTree& node, std::vector<std::pair<std::string, std::string>>& stories)
    {
        if (node.Attribute("type") == "comics")
            stories.push_back({node.Attribute("fragments_skin_path"), node.Attribute("images_folder")});
        for (const XmlTree& child : node.children)
            Comics(child, stories);
    }

    fs::path mData;
    // The skins map "path/@attribute" to its value; mImages maps an image id to its path as
    // written, which Picture normalises at each use.
    std::map<std::string, std::string> mSkin, mCommon, mImages;
    std::string mBoardsRoot; // the mini-games file's root element
    std::vector<Finding> mFindings;
};

} // namespace

// A fresh checker for each call, so no keys or findings carry over between data folders.
std::vector<Finding> CheckButtonsOffBoards(const fs::path& data) { return ButtonsCheck(data).Run(); }

} // namespace datalint
