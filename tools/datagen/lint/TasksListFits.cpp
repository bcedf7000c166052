// The tasks list of the hidden-object panel: the panel adds a task's line (or picture) below the
// ones shown only while the line's bottom stays inside the list's box, and a task that does not
// fit is taken out of those shown until there is room. A level that asks for more lines at once
// than the box holds shows fewer; a box that reaches the screen's bottom edge puts the last line's
// letters on that edge.
#include "tools/datagen/lint/TasksListFits.h"

#include "engine/resources/ImageLib.h"
#include "tools/datagen/lint/LintText.h"
#include "tools/datagen/lint/XmlTree.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

namespace datalint {

namespace fs = std::filesystem;

// Named: the check's files share a translation unit in a unity build.
namespace tasks_list_fits {
namespace {

constexpr int kScreenWidth = 800, kScreenHeight = 600;
const std::string kList = "menu/game/interface/tasks_list";

// --- The font description ---

// A value of a description command: a word, a quoted text (quotes dropped) or a list in brackets.
struct Value {
    std::string atom;
    std::vector<Value> list;
    bool isList = false;
};

// The commands of a description, each a list of values; ";" outside quotes ends a command and a
// "#" opening a line starts a comment.
std::vector<std::vector<Value>> Commands(const std::string& text)
{
    std::vector<std::vector<Value>> commands(1);
    std::vector<std::vector<Value>*> open{&commands.back()};
    bool lineStart = true;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n' || c == '\r') {
            lineStart = true;
            continue;
        }
        if (std::isspace(uint8_t(c)))
            continue;
        if (lineStart && c == '#') {
            while (i + 1 < text.size() && text[i + 1] != '\n')
                ++i;
            continue;
        }
        lineStart = false;
        if (c == ';') {
            commands.emplace_back();
            open = {&commands.back()};
        } else if (c == '(') {
            open.back()->push_back({{}, {}, true});
            open.push_back(&open.back()->back().list);
        } else if (c == ')') {
            if (open.size() > 1)
                open.pop_back();
        } else if (c == '"' || c == '\'') {
            std::string quoted;
            for (++i; i < text.size() && text[i] != c; ++i) {
                if (text[i] == '\\' && i + 1 < text.size())
                    ++i;
                quoted += text[i];
            }
            open.back()->push_back({quoted, {}, false});
        } else {
            std::string word;
            for (; i < text.size() && !std::isspace(uint8_t(text[i]))
                 && std::string("();\"'").find(text[i]) == std::string::npos;
                 ++i)
                word += text[i];
            --i;
            open.back()->push_back({word, {}, false});
        }
    }
    return commands;
}

// A layer's characters as far as the line height goes: each one's drop from the line's top to
// its picture's top, and its picture's height.
struct Layer {
    std::map<std::string, int> top, height;
    int lineHeight = 0;
};

// The characters of a command's list and its values, paired in order: a tuple's n-th number
// for each character.
template <typename Set>
void PerChar(const std::vector<Value>& command, size_t n, Set set)
{
    if (command.size() < 4 || !command[2].isList || !command[3].isList)
        return;
    const std::vector<Value>& chars = command[2].list;
    const std::vector<Value>& tuples = command[3].list;
    for (size_t i = 0; i < chars.size() && i < tuples.size(); ++i)
        if (tuples[i].isList && tuples[i].list.size() > n)
            set(chars[i].atom, std::atoi(tuples[i].list[n].atom.c_str()));
}

// --- The data folder ---

std::string ReadBytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class TasksListCheck {
public:
    explicit TasksListCheck(const fs::path& data) : mData(data) { }

    std::vector<Finding> Run()
    {
        XmlTree skin;
        std::string error;
        if (!fs::is_regular_file(mData / "skin_en.xml") || !ReadXmlTree(mData / "skin_en.xml", skin, error))
            return {}; // the file checks report it
        skin.Flatten(mSkin);
        if (!mSkin.count(kList + "/@dimensions"))
            return {};
        ReadFonts("resources.xml");
        ReadFonts("resources_en.xml");
        SkinPair(Skin(kList + "/@position"), mBox.x, mBox.y);
        SkinPair(Skin(kList + "/@dimensions"), mBox.width, mBox.height);
        mInterval = std::atoi(Skin(kList + "/@elements_interval").c_str());
        mImageHeight = std::atoi(Skin(kList + "/@image_height").c_str());
        mLineHeight = LineHeight(kList + "/elements_font/@id");
        mTitleHeight = LineHeight(kList + "/title_font/@id");
        CheckBox();
        CheckLevels();
        return std::move(mFindings);
    }

private:
    struct Box {
        int x = 0, y = 0, width = 0, height = 0;
    };

    std::string Skin(const std::string& key) const
    {
        const auto found = mSkin.find(key);
        return found == mSkin.end() ? std::string() : found->second;
    }

    void Report(const std::string& file, const std::string& key, const std::string& problem)
    {
        mFindings.push_back({file, key, problem});
    }

    // The font ids and their descriptions (below the data folder).
    void ReadFonts(const std::string& rel)
    {
        XmlTree root;
        std::string error;
        if (!fs::is_regular_file(mData / rel) || !ReadXmlTree(mData / rel, root, error))
            return;
        for (const XmlTree& section : root.children) {
            std::string folder;
            for (const XmlTree& resource : section.children) {
                if (resource.name == "SetDefaults")
                    folder = resource.Attribute("path");
                if (resource.name == "Font")
                    mFonts[resource.Attribute("id")] = Below(folder + "/" + resource.Attribute("path"));
            }
        }
    }

    // A path of the data as a path below the data folder.
    static std::string Below(std::string path)
    {
        std::replace(path.begin(), path.end(), '\\', '/');
        std::transform(path.begin(), path.end(), path.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        while (path.rfind("/", 0) == 0)
            path.erase(0, 1);
        if (path.rfind("data/", 0) == 0)
            path.erase(0, 5);
        return path;
    }

    // The line height of the font the skin key names; 0 (reported) when it cannot be measured.
    int LineHeight(const std::string& key)
    {
        const auto font = mFonts.find(Skin(key));
        const int height = font == mFonts.end() ? 0 : FontLineHeight(ReadBytes(mData / font->second));
        if (height <= 0)
            Report("skin_en.xml", key, "names no font whose lines can be measured");
        return height;
    }

    // The box inside the panel's picture and clear of the screen's bottom edge.
    void CheckBox()
    {
        const std::string key = kList + "/@position";
        int px = 0, py = 0;
        SkinPair(Skin("menu/game/interface/@position"), px, py);
        const std::string background = Below(Skin("menu/game/interface/@background"));
        std::unique_ptr<ImageLib::Image> picture;
        for (const char* ext : {".png", ".jpg", ".tga", ".gif"})
            if (!picture && fs::is_regular_file(mData / (background + ext)))
                picture.reset(ImageLib::GetImage((mData / (background + ext)).string(), false));
        const std::string box = "the box at (" + std::to_string(mBox.x) + ", " + std::to_string(mBox.y) + "), "
            + std::to_string(mBox.width) + " x " + std::to_string(mBox.height);
        if (picture
            && (mBox.x < px || mBox.y < py || mBox.x + mBox.width > px + picture->GetWidth()
                || mBox.y + mBox.height > py + picture->GetHeight()))
            Report("skin_en.xml", key,
                box + " reaches out of the panel's picture at (" + std::to_string(px) + ", " + std::to_string(py)
                    + "), " + std::to_string(picture->GetWidth()) + " x " + std::to_string(picture->GetHeight()));
        int bottom = kScreenHeight;
        if (picture)
            bottom = std::min(bottom, py + picture->GetHeight());
        if (mBox.x < 0 || mBox.y < 0 || mBox.x + mBox.width > kScreenWidth || mBox.y + mBox.height > kScreenHeight)
            Report("skin_en.xml", key, box + " reaches out of the screen");
        else if (mBox.y + mBox.height > bottom - kTasksListEdgeMargin)
            Report("skin_en.xml", key,
                box + " ends " + std::to_string(bottom - mBox.y - mBox.height)
                    + " pixels above the screen's bottom edge (the panel's bottom edge); its last line needs "
                    + std::to_string(kTasksListEdgeMargin));
    }

    // The lines (or pictures) each level shows at once, below the title where it has one.
    void CheckLevels()
    {
        const fs::path root = mData / "logic/levels";
        if (!fs::is_directory(root))
            return;
        std::vector<std::string> levels;
        for (const auto& entry : fs::recursive_directory_iterator(root))
            if (entry.path().extension() == ".xml")
                levels.push_back(fs::relative(entry.path(), mData).generic_string());
        std::sort(levels.begin(), levels.end());
        int tallestPictures = 0; // the most pictures a search by image shows at once
        std::string tallestLevel;
        for (const std::string& rel : levels) {
            std::string error;
            const auto keys = ReadLevelKeys(mData / rel, error);
            const std::string params = "level/play_params";
            const std::string mode = Get(keys, params + "/@play_mode");
            if (!error.empty() || mode.empty() || mode == "none")
                continue;
            const std::string objects = params + "/necessary_objects";
            const int group = std::atoi(Get(keys, objects + "/@output_group").c_str());
            const int num = std::atoi(Get(keys, objects + "/@num").c_str());
            int shown = num > 0 ? std::min(group, num) : group;
            if (mode == "by_keys") {
                int groups = 0;
                while (keys.count(objects + "/group" + std::to_string(groups) + "/@title"))
                    ++groups;
                shown = std::min(group, groups);
            }
            if (mode == "search_differences" || (mode == "search_pairs" && Get(keys, params + "/@task_mode") == "num"))
                shown = std::min(group, 1);
            const bool titled = mode == "search_pairs" || mode == "search_differences"
                || !Get(keys, params + "/@tasks_list_title_key").empty();
            const int line = mode == "by_image" ? mImageHeight : mLineHeight;
            if (shown <= 0 || line <= 0)
                continue;
            const int title = titled ? mTitleHeight : 0;
            const int needed = title + shown * line + (shown - 1) * mInterval;
            // The game keeps a line only while its bottom lies above the box's bottom.
            if (needed >= mBox.height)
                Report(rel, objects + "/@output_group",
                    std::to_string(shown) + (mode == "by_image" ? " task pictures" : " task lines") + " of "
                        + std::to_string(line) + " pixels, " + std::to_string(mInterval) + " apart"
                        + (titled ? " below a title of " + std::to_string(title) + " pixels" : "") + ", need "
                        + std::to_string(needed + 1) + " pixels of the tasks list's box; it is "
                        + std::to_string(mBox.height) + " high");
            if (mode == "by_image" && shown > tallestPictures) {
                tallestPictures = shown;
                tallestLevel = rel;
            }
        }
        // A task picture is drawn as tall as "image_height": it should take all its share of the box.
        const int n = tallestPictures;
        if (n > 0 && n * (mImageHeight + 1) + (n - 1) * mInterval < mBox.height)
            Report("skin_en.xml", kList + "/@image_height",
                "task pictures " + std::to_string(mImageHeight) + " pixels tall leave room in the box for taller ones: "
                    + tallestLevel + " shows " + std::to_string(n) + " at once");
    }

    fs::path mData;
    std::vector<Finding> mFindings;
    std::map<std::string, std::string> mSkin;
    std::map<std::string, std::string> mFonts; // font id -> description below the data folder
    Box mBox;
    int mInterval = 0, mImageHeight = 0, mLineHeight = 0, mTitleHeight = 0;
};

} // namespace
} // namespace tasks_list_fits

using tasks_list_fits::Commands;
using tasks_list_fits::Layer;
using tasks_list_fits::PerChar;
using tasks_list_fits::Value;

int FontLineHeight(const std::string& description)
{
    std::map<std::string, Layer> layers;
    int height = 0;
    for (const std::vector<Value>& command : Commands(DecodeText(description))) {
        if (command.size() < 2 || command[0].isList || command[1].isList)
            continue;
        std::string name = command[0].atom;
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::toupper(c)); });
        const std::string& layerName = command[1].atom;
        if (name == "CREATELAYER") {
            layers[layerName] = {};
        } else if (name == "CREATELAYERFROM" && command.size() >= 3) {
            layers[layerName] = layers[command[2].atom];
        } else if (name == "LAYERSETCHAROFFSETS") {
            Layer& layer = layers[layerName];
            PerChar(command, 1, [&](const std::string& c, int top) { layer.top[c] = top; });
        } else if (name == "LAYERSETIMAGEMAP") {
            // The layer's line height is measured when its pictures are mapped, with the offsets
            // set so far.
            Layer& layer = layers[layerName];
            PerChar(command, 3, [&](const std::string& c, int h) { layer.height[c] = h; });
            layer.lineHeight = 0;
            for (const auto& [c, h] : layer.height) {
                const auto top = layer.top.find(c);
                layer.lineHeight = std::max(layer.lineHeight, h + (top == layer.top.end() ? 0 : top->second));
            }
            for (const auto& [c, top] : layer.top)
                layer.lineHeight = std::max(layer.lineHeight, top);
        }
    }
    for (const auto& [name, layer] : layers)
        height = std::max(height, layer.lineHeight);
    return height;
}

std::vector<Finding> CheckTasksListFits(const fs::path& data) { return tasks_list_fits::TasksListCheck(data).Run(); }

} // namespace datalint
