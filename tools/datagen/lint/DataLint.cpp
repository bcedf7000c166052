// The data-folder check. It reads the XML files with a small reader of its own that also sees
// how each value was written (quotes, references, comments), which the game's reader would
// silently take in another sense.
#include "tools/datagen/lint/DataLint.h"

#include "engine/resources/ImageLib.h"
#include "engine/resources/PakInterface.h"
#include "engine/resources/XMLParser.h"
#include "platform/CodePage.h"
#include "tools/datagen/lint/CampaignRules.h"
#include "tools/datagen/lint/LintText.h"
#include "tools/datagen/lint/TasksListFits.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <unistd.h>

namespace datalint {

namespace fs = std::filesystem;

namespace {

// --- Reading ---

std::string ReadBytes(const fs::path& file)
{
    // Binary mode keeps the bytes as they are on disk, which the searches for carriage returns and
    // the comparison with the archive rely on. A file that cannot be opened gives an empty string,
    // the same as an empty file.
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// One element of the tree XmlReader builds, with its references already decoded. An element owns
// its children, so moving the root moves the whole tree, and line is where its start tag begins,
// for the messages.
struct Element {
    std::string name;
    std::vector<std::pair<std::string, std::string>> attributes;
    std::string text;
    std::vector<Element> children;
    int line = 0;

    // Gives null for an attribute that is absent, which callers tell apart from one that is
    // present but empty. Of two attributes with one name the first is found. The pointer is into
    // the element and lasts no longer than it does.
    const std::string* Attribute(const std::string& n) const
    {
        for (const auto& [k, v] : attributes)
            if (k == n)
                return &v;
        return nullptr;
    }
};

// Decodes in a single pass and goes on after the semicolon, so nothing is decoded twice:
// "&amp;lt;" becomes "&lt;" and not "<". An ampersand with no semicolon anywhere after it is kept
// as a plain character.
std::string DecodeReferences(const std::string& s)
{
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '&') {
            out += s[i];
            continue;
        }
        size_t end = s.find(';', i);
        if (end == std::string::npos) {
            out += s[i];
            continue;
        }
        std::string name = s.substr(i + 1, end - i - 1);
        static const std::map<std::string, std::string> kNamed
            = {{"lt", "<"}, {"gt", ">"}, {"amp", "&"}, {"quot", "\""}, {"apos", "'"}, {"nbsp", " "}, {"cr", "\n"}};
        auto it = kNamed.find(name);
        out += it != kNamed.end() ? it->second : "&";
        i = end;
    }
    return out;
}

// A small XML reader for the generator's files. It reports, besides malformed XML, every value
// that the game's reader would take differently from what a usual reader takes.
class XmlReader {
public:
    // The findings are held by reference, so the caller's list must outlive the reader.
    XmlReader(std::string file, std::string text, std::vector<Finding>& findings)
        : mFile(std::move(file)), mText(std::move(text)), mFindings(findings)
    {
    }

    // Walks the text once from start to end, and each turn of the loop consumes one piece: text, a
    // comment, an instruction, an end tag or a start tag. A deviation in writing is reported and
    // reading goes on, while malformed XML ends it with false and leaves root untouched. A reader
    // serves for one call, since mPos and mLine are not set back.
    bool Parse(Element& root)
    {
        std::vector<Element*> open;
        Element top;
        open.push_back(&top);
        while (mPos < mText.size()) {
            char c = mText[mPos];
            if (c != '<') {
                size_t end = mText.find('<', mPos);
                if (end == std::string::npos)
                    end = mText.size();
                // Blanks are collapsed before the references are decoded, so a line break written
                // as "&cr;" survives while the file's own indentation does not.
                std::string text = Collapse(mText.substr(mPos, end - mPos));
                Advance(end);
                if (!text.empty()) {
                    if (open.size() == 1)
                        return Fail("", "text outside the root element");
                    open.back()->text += DecodeReferences(text);
                }
                continue;
            }
            if (mText.compare(mPos, 4, "<!--") == 0) {
                size_t end = mText.find("-->", mPos);
                if (end == std::string::npos)
                    return Fail("", "unterminated comment");
                // The game's reader takes "<!--x" without a blank for a tag.
                if (mText[mPos + 4] != ' ' || mText[end - 1] != ' ')
                    Report("line " + std::to_string(mLine), "comment not written as \"<!-- text -->\"");
                Advance(end + 3);
                continue;
            }
            if (mText.compare(mPos, 2, "<?") == 0) {
                size_t end = mText.find("?>", mPos);
                if (end == std::string::npos)
                    return Fail("", "unterminated instruction");
                Advance(end + 2);
                continue;
            }
            if (mText.compare(mPos, 2, "</") == 0) {
                size_t end = mText.find('>', mPos);
                if (end == std::string::npos)
                    return Fail("", "unterminated end tag");
                std::string name = Trim(mText.substr(mPos + 2, end - mPos - 2));
                Advance(end + 1);
                if (open.size() < 2 || open.back()->name != name)
                    return Fail("", "end tag " + name + " does not match");
                open.pop_back();
                continue;
            }
            Element e;
            e.line = mLine;
            if (!ReadTag(e))
                return false;
            bool empty = mEmpty;
            // The element must be stored before its address is taken, as the pointer has to be to
            // the copy inside the tree and not to the local e.
            open.back()->children.push_back(std::move(e));
            if (!empty)
                open.push_back(&open.back()->children.back());
        }
        if (open.size() != 1)
            return Fail("", "unclosed element " + open.back()->name);
        // Zero roots, as in an empty file, and two roots both fail here; past this test front() is
        // there to be moved out.
        if (top.children.size() != 1)
            return Fail("", "not exactly one root element");
        root = std::move(top.children.front());
        return true;
    }

private:
    // Starts on the "<" and, on success, leaves mPos just after the closing ">" with mEmpty
    // telling whether the tag closed itself. Attributes with odd writing are reported and still
    // stored, so one such value does not hide the findings after it.
    bool ReadTag(Element& e)
    {
        Advance(mPos + 1);
        size_t start = mPos;
        while (mPos < mText.size() && !std::isspace(uint8_t(mText[mPos])) && mText[mPos] != '>' && mText[mPos] != '/')
            ++mPos;
        e.name = mText.substr(start, mPos - start);
        mEmpty = false;
        while (true) {
            SkipSpace();
            if (mPos >= mText.size())
                return Fail(e.name, "unterminated tag");
            if (mText[mPos] == '>') {
                ++mPos;
                return true;
            }
            if (mText.compare(mPos, 2, "/>") == 0) {
                mPos += 2;
                mEmpty = true;
                return true;
            }
            size_t nameStart = mPos;
            while (
                mPos < mText.size() && mText[mPos] != '=' && !std::isspace(uint8_t(mText[mPos])) && mText[mPos] != '>')
                ++mPos;
            std::string name = mText.substr(nameStart, mPos - nameStart);
            SkipSpace();
            // The blanks before "=" have been passed already, so a = "1" reads as a="1". Without a
            // "=" the name is kept with an empty value, and the loop goes on with the character
            // that stopped it.
            if (mPos >= mText.size() || mText[mPos] != '=') {
                Report(e.name + "/@" + name, "attribute without a value");
                e.attributes.emplace_back(name, "");
                continue;
            }
            ++mPos;
            SkipSpace();
            std::string value;
            if (mPos < mText.size() && mText[mPos] == '"') {
                size_t end = mText.find('"', mPos + 1);
                if (end == std::string::npos)
                    return Fail(e.name, "unterminated value");
                // A quoted value may hold ">" and line breaks, so it runs to the next double quote
                // whatever lies between, and Advance counts the lines inside it.
                value = mText.substr(mPos + 1, end - mPos - 1);
                Advance(end + 1);
            } else {
                // Single quotes mean nothing to the game's reader: the quote would be part of the value.
                Report(e.name + "/@" + name, "value not in double quotes");
                size_t end = mPos;
                while (end < mText.size() && !std::isspace(uint8_t(mText[end])) && mText[end] != '>')
                    ++end;
                value = mText.substr(mPos, end - mPos);
                Advance(end);
            }
            // Looked for in the raw value, because decoding would already have replaced the
            // reference and left no "&#" to find.
            if (value.find("&#") != std::string::npos)
                Report(e.name + "/@" + name, "numeric character reference");
            std::string decoded = DecodeReferences(value);
            if (!decoded.empty() && decoded.back() == '/')
                Report(e.name + "/@" + name, "value ends in \"/\" (the reader closes the tag there)");
            e.attributes.emplace_back(name, decoded);
        }
    }

    void SkipSpace()
    {
        while (mPos < mText.size() && std::isspace(uint8_t(mText[mPos])))
            Advance(mPos + 1);
    }
    // The one place that counts lines. The loops above that move mPos by themselves stop at any
    // blank, so they cannot pass a line break uncounted; new code that skips text has to come
    // through here to keep the reported lines right.
    void Advance(size_t to)
    {
        for (; mPos < to && mPos < mText.size(); ++mPos)
            if (mText[mPos] == '\n')
                ++mLine;
    }
    // A string of blanks alone gives an empty one, which Parse takes to mean that there is no text
    // between two tags.
    static std::string Trim(const std::string& s)
    {
        size_t a = s.find_first_not_of(" \t\r\n"), b = s.find_last_not_of(" \t\r\n");
        return a == std::string::npos ? "" : s.substr(a, b - a + 1);
    }
    // Turns each run of blanks into one space and drops those at both ends: "  two \n  words "
    // becomes "two words".
    static std::string Collapse(const std::string& s)
    {
        std::string out;
        bool space = false;
        for (char c : Trim(s)) {
            if (std::isspace(uint8_t(c))) {
                space = true;
                continue;
            }
            if (space)
                out += ' ';
            space = false;
            out += c;
        }
        return out;
    }
    void Report(const std::string& key, const std::string& problem) { mFindings.push_back({mFile, key, problem}); }
    // Returns false every time, so a caller reports and gives up in one statement. An empty key is
    // replaced by the current line, for trouble that has no element to name.
    bool Fail(const std::string& key, const std::string& problem)
    {
        Report(key.empty() ? "line " + std::to_string(mLine) : key, problem);
        return false;
    }

    std::string mFile, mText;
    std::vector<Finding>& mFindings;
    size_t mPos = 0;
    int mLine = 1;
    // Set by the latest ReadTag: true after "/>", when no end tag will follow and Parse must not
    // leave the element open.
    bool mEmpty = false;
};

// Reads a file with the game's own XML parser the way the skin does: every attribute of a start
// tag under section + "/" + name + "/@" + attribute, every text under the section. A parse error
// is reported with its line; what was read before it stays.
bool ReadWithGameParser(const fs::path& data, const std::string& rel, std::map<std::string, std::string>* keys,
    std::vector<Finding>& findings)
{
    Engine::XMLParser parser;
    if (!parser.OpenFile((data / rel).string())) {
        findings.push_back({rel, "", platform::WideToUtf8(parser.GetErrorText())});
        return false;
    }
    Engine::XMLElement e;
    while (parser.NextElement(&e)) {
        // Without a map the file is still read to its end, only to bring out the parser's errors.
        if (keys == nullptr)
            continue;
        std::string section = platform::WideToUtf8(e.mSection);
        // An attribute color of <text> inside menu/campaign is filed as
        // "menu/campaign/text/@color". Assigning through [] means that a later value under the
        // same key replaces the earlier one.
        if (e.mType == Engine::XMLElement::TYPE_START)
            for (const auto& [name, value] : e.mAttributes)
                (*keys)[section + "/" + platform::WideToUtf8(e.mValue) + "/@" + platform::WideToUtf8(name)]
                    = platform::WideToUtf8(value);
        else if (e.mType == Engine::XMLElement::TYPE_TEXT)
            (*keys)[section] = platform::WideToUtf8(e.mValue);
    }
    // The loop ends alike at the end of the file and at an error, so the parser has to be asked
    // which it was.
    if (parser.HasFailed()) {
        findings.push_back({rel, "line " + std::to_string(parser.GetCurrentLineNum()),
            "the game's XML parser fails: " + platform::WideToUtf8(parser.GetErrorText())});
        return false;
    }
    return true;
}

// --- Files ---

struct PictureSize {
    // A size that could not be read stays 0 x 0 with ok false.
    int width = 0, height = 0;
    bool ok = false;
};

// The picture as the game's image loader decodes it.
PictureSize ReadPictureSize(const fs::path& file)
{
    // The loader hands over an image the caller must free, hence the unique_ptr. The whole picture
    // is decoded for its two numbers, which also proves that the loader can read it.
    std::unique_ptr<ImageLib::Image> image(ImageLib::GetImage(file.string(), false));
    if (!image)
        return {};
    return {image->GetWidth(), image->GetHeight(), true};
}

const char* const kPictureExtensions[] = {".tga", ".jpg", ".gif", ".png", ".j2k", ".jp2"};
const char* const kSoundExtensions[] = {".wav", ".ogg", ".mp3", ".au"};

// The cast matters: tolower is undefined for a negative char, which a byte above 127 is where char
// is signed. The same cast stands before each isspace in the reader above.
std::string Lower(std::string s)
{
    for (char& c : s)
        c = char(std::tolower(uint8_t(c)));
    return s;
}

// Paths in the data are spelt with either separator and any case; on disk they are lower case.
std::string Normalise(std::string p)
{
    // "Data\GUI//Buttons" comes out as "data/gui/buttons": separators first, so that runs mixed of
    // both kinds also shrink to one, then the case.
    std::replace(p.begin(), p.end(), '\\', '/');
    std::string out;
    for (char c : p)
        if (!(c == '/' && !out.empty() && out.back() == '/'))
            out += c;
    return Lower(out);
}

// Runs the checks over one data folder and gathers their findings. ScanFiles and LoadXml read the
// folder into maps, CheckManifests adds the declared ids, picture sizes and character widths, and
// the checks after these look names up in those maps instead of reading the files again. The maps
// are filled by the early steps and only read by the later ones, so a check that needs an id or a
// width has to run after CheckManifests.
class Lint {
public:
    explicit Lint(fs::path data) : mData(std::move(data)) { }

    // The order carries data. ScanFiles fills mXml, which CheckManifests and the dialog checks
    // read; LoadXml fills mSkin, mCommon and mTexts; CheckManifests fills the id maps that
    // NeedImage and NeedFont search, and the sizes and widths that CheckCaptionWidths measures
    // with. Run earlier, a check would find its maps empty and either report every name or pass
    // over everything.
    std::vector<Finding> Run(const std::vector<Required>& table)
    {
        ScanFiles();
        LoadXml();
        CheckManifests();
        CheckTable(table);
        CheckButtonsAndDialogs();
        CheckFontIds();
        CheckPaths();
        CheckEffectRows();
        CheckPlaylist();
        CheckQuestDialogs();
        CheckCaptionWidths();
        for (auto* check : {&CheckCampaignOrder, &CheckButtonsOffBoards, &CheckTasksListFits})
            for (Finding& f : check(mData))
                mFindings.push_back(std::move(f));
        // The list is moved out and the maps stay filled, so an object serves for one run;
        // LintDataFolder makes a new one each time.
        return std::move(mFindings);
    }

private:
    void Report(const std::string& file, const std::string& key, const std::string& problem)
    {
        mFindings.push_back({file, key, problem});
    }

    // Every file: lower-case names, unique base names of pictures (but for the objects'
    // representations) and of sounds, no picture name that the image loader would take for an
    // alpha picture; the XML writer rules.
    void ScanFiles()
    {
        // Base name to the first file seen with it. Pictures and sounds have separate maps, so a
        // picture and a sound may share a name, while "a/door.png" and "b/door.jpg" may not.
        std::map<std::string, std::string> pictures, sounds;
        std::uintmax_t total = 0;
        for (const auto& entry : fs::recursive_directory_iterator(mData)) {
            if (!entry.is_regular_file())
                continue;
            std::string rel = fs::relative(entry.path(), mData).generic_string();
            total += entry.file_size();
            if (rel != Lower(rel))
                Report(rel, "", "file name not lower case");
            std::string ext = Lower(entry.path().extension().string()), stem = entry.path().stem().string();
            bool picture = std::find(std::begin(kPictureExtensions), std::end(kPictureExtensions), ext)
                != std::end(kPictureExtensions);
            bool sound = std::find(std::begin(kSoundExtensions), std::end(kSoundExtensions), ext)
                != std::end(kSoundExtensions);
            if (picture) {
                if (!stem.empty() && (stem.front() == '_' || stem.back() == '_'))
                    Report(rel, "", "picture name starts or ends with \"_\" (read as an alpha picture)");
                // An object's icon or part is named after its presentation, whose picture has
                // that name too; every story's pictures are "image0", "image1", ... of its folder.
                const bool representation
                    = rel.rfind("gui/objects/representations/", 0) == 0 || rel.rfind("gui/comics/", 0) == 0;
                // A picture exempt from the rule is passed off as newly added and stays out of the
                // map, so it neither clashes nor makes a later one clash. The end iterator is not
                // read, as added is true.
                auto [it, added] = representation ? std::pair(pictures.end(), true) : pictures.emplace(stem, rel);
                if (!added)
                    Report(rel, "", "picture base name also used by " + it->second);
            }
            if (sound) {
                auto [it, added] = sounds.emplace(stem, rel);
                if (!added)
                    Report(rel, "", "sound base name also used by " + it->second);
            }
            if (ext == ".xml")
                CheckXmlWriting(rel, ReadBytes(entry.path()));
        }
        // Every regular file counts towards the total, whatever its kind. The limit is 15,728,640
        // bytes, and a folder of exactly that size passes.
        if (total > 15u * 1024 * 1024)
            Report("", "", "data folder larger than 15 MB");
    }

    void CheckXmlWriting(const std::string& rel, const std::string& bytes)
    {
        bool bom = false;
        // The byte-order mark matters only with characters beyond ASCII: a plain ASCII file passes
        // with or without one.
        std::string text = DecodeText(bytes, &bom);
        bool ascii = std::all_of(text.begin(), text.end(), [](char c) { return uint8_t(c) < 0x80; });
        if (!ascii && !bom)
            Report(rel, "", "non-ASCII text without a UTF-8 byte-order mark");
        if (text.find('\r') != std::string::npos)
            Report(rel, "", "carriage return in the file");
        Element root;
        std::vector<Finding> found;
        XmlReader reader(rel, text, found);
        bool parsed = reader.Parse(root);
        for (auto& f : found)
            mFindings.push_back(std::move(f));
        // Only a tree that parsed to its end is kept, so a later check that finds no entry for a
        // file cannot tell a missing file from a malformed one. The path below the data folder,
        // with forward slashes, is the key.
        if (parsed)
            mXml[rel] = std::move(root);
        // The game's parser gets every file as well, whether or not the small reader accepted it,
        // since each may stumble where the other does not.
        ReadWithGameParser(mData, rel, nullptr, mFindings);
    }

    // The skins and texts as the game will read them: through its own parser.
    void LoadXml()
    {
        // A missing file leaves its map empty, so besides this finding each key the table wants
        // from it is reported too.
        auto flat = [&](const std::string& file, std::map<std::string, std::string>& keys) {
            if (!fs::is_regular_file(mData / file)) {
                Report(file, "", "missing");
                return;
            }
            ReadWithGameParser(mData, file, &keys, mFindings);
        };
        flat("skin_en.xml", mSkin);
        flat("common_skin.xml", mCommon);
        flat("en.xml", mTexts);
    }

    // Finds the one file a picture or sound path names (without extension); reports none or more.
    bool FindOne(const std::string& file, const std::string& key, const std::string& path, bool sound, fs::path* found)
    {
        // The path may come from a skin or a manifest, seen from the program folder, or from the
        // table, seen from the data folder. Taking off a leading "data/" brings both to one form,
        // so "Data\gui\door" and "gui/door" are one picture.
        std::string base = Normalise(path);
        if (base.rfind("data/", 0) == 0)
            base = base.substr(5);
        int count = 0;
        // Any dot in the last part counts as an extension, since the candidates below are made by
        // adding one: "door.png" would be looked for as "door.png.png".
        if (!fs::path(base).extension().empty()) {
            Report(file, key, "\"" + path + "\" names an extension (the loaders search for it)");
            return false;
        }
        // All the extensions are tried even after a match, because two files such as door.png and
        // door.jpg would leave it open which one is loaded.
        for (const char* ext : sound
                ? std::vector<const char*>(std::begin(kSoundExtensions), std::end(kSoundExtensions))
                : std::vector<const char*>(std::begin(kPictureExtensions), std::end(kPictureExtensions))) {
            fs::path candidate = mData / (base + ext);
            if (fs::is_regular_file(candidate)) {
                ++count;
                if (found != nullptr)
                    *found = candidate;
            }
        }
        if (count == 0)
            Report(file, key, "\"" + path + "\" finds no file");
        if (count > 1)
            Report(file, key, "\"" + path + "\" finds several files");
        // False for several files as well as for none, and in the first case found has been
        // written to, so callers use it only after true.
        return count == 1;
    }

    // A PNG the game's loader reads, with clear or translucent pixels.
    void CheckAlphaPicture(const std::string& key, const fs::path& file)
    {
        if (Lower(file.extension().string()) != ".png") {
            Report(key, "", "is " + file.filename().string() + ", not a PNG with alpha");
            return;
        }
        std::unique_ptr<ImageLib::Image> image(ImageLib::GetImage(file.string(), false));
        if (!image) {
            Report(key, "", "the game's image loader cannot read " + file.filename().string());
            return;
        }
        // One pixel whose top byte is below 255 is enough to pass, and the search stops at the
        // first. The count is widened before multiplying, so a large picture does not overflow an
        // int.
        const uint32_t* bits = image->GetBits();
        const size_t count = size_t(image->GetWidth()) * size_t(image->GetHeight());
        if (!std::any_of(bits, bits + count, [](uint32_t p) { return (p >> 24) != 255; }))
            Report(key, "", file.filename().string() + " is opaque everywhere");
    }

    // The manifests: only the groups that are ever loaded, each section opening with its own
    // defaults, every path finding one file, cel grids dividing their pictures.
    void CheckManifests()
    {
        // Both manifests feed the same id maps, so an id defined in one and again in the other is
        // reported as a duplicate. One that did not parse is not in mXml and shows up here as
        // unreadable.
        for (const char* file : {"resources.xml", "resources_en.xml"}) {
            auto it = mXml.find(file);
            if (it == mXml.end()) {
                Report(file, "", "missing or unreadable");
                continue;
            }
            const Element& root = it->second;
            if (root.name != "ResourceManifest")
                Report(file, root.name, "root element is not ResourceManifest");
            for (const Element& section : root.children) {
                const std::string* group = section.Attribute("id");
                std::string g = group ? *group : "";
                if (section.name != "Resources") {
                    Report(file, section.name, "not a Resources section");
                    continue;
                }
                if (g != "Init" && g != "Common")
                    Report(file, "Resources/@id " + g, "group never loaded (only \"Init\" and \"Common\" are)");
                if (section.children.empty() || section.children.front().name != "SetDefaults")
                    Report(file, "Resources " + g, "section does not open with its own SetDefaults");
                // Starts empty in each section, so the folder set in one section never reaches the
                // next. A second SetDefaults within a section replaces the first for the resources
                // after it.
                std::string defaultPath;
                for (const Element& r : section.children) {
                    if (r.name == "SetDefaults") {
                        const std::string* p = r.Attribute("path");
                        defaultPath = p ? *p : "";
                        // Trailing separators go and one is put back, so "data/gui" and
                        // "data/gui/" both give "data/gui/door" for the path "door".
                        while (!defaultPath.empty() && (defaultPath.back() == '/' || defaultPath.back() == '\\'))
                            defaultPath.pop_back();
                        defaultPath += "/";
                        continue;
                    }
                    const std::string* id = r.Attribute("id");
                    const std::string* path = r.Attribute("path");
                    std::string key = r.name + " " + (id ? *id : "?");
                    if (id == nullptr || path == nullptr) {
                        Report(file, key, "resource without id or path");
                        continue;
                    }
                    // An unknown element gets the fonts' map for the moment, but the test below
                    // turns it away before anything is stored.
                    auto& ids = r.name == "Image" ? mImages : (r.name == "Sound" ? mSounds : mFonts);
                    if (r.name != "Image" && r.name != "Sound" && r.name != "Font") {
                        Report(file, key, "unknown resource element");
                        continue;
                    }
                    // The group is stored with the id because NeedImage asks for it. A duplicate
                    // is reported, the first group stays, and the rest of the resource is still
                    // checked.
                    if (!ids.emplace(*id, g).second)
                        Report(file, key, "resource already defined");
                    // A path starting with "!" is taken as written, without the section's folder.
                    // For a font it names no file, and the check of the resource ends there.
                    std::string full = (*path)[0] == '!' ? *path : defaultPath + *path;
                    if (r.name == "Font") {
                        if (full.rfind("!", 0) == 0)
                            continue;
                        std::string rel = Normalise(full);
                        if (rel.rfind("data/", 0) == 0)
                            rel = rel.substr(5);
                        if (!fs::is_regular_file(mData / rel))
                            Report(file, key, "\"" + full + "\" finds no file");
                        else {
                            mFontFiles[*id] = rel;
                            CheckFontDescription(rel, key);
                        }
                        continue;
                    }
                    fs::path found;
                    // Only pictures have more to check; a sound is done once its one file is
                    // found.
                    if (!FindOne(file, key, full, r.name == "Sound", &found) || r.name != "Image")
                        continue;
                    PictureSize size = ReadPictureSize(found);
                    if (!size.ok) {
                        Report(file, key, "the game's image loader cannot read " + found.filename().string());
                        continue;
                    }
                    mImageSizes[*id] = size;
                    for (const char* grid : {"rows", "cols"}) {
                        const std::string* v = r.Attribute(grid);
                        // A missing attribute counts as one row or column, which divides any
                        // picture. Text that is no number becomes 0, and n < 1 is tested first so
                        // that the remainder is never taken by 0. A picture 100 pixels high with
                        // rows="3" leaves 1 over and is reported.
                        int n = v ? std::atoi(v->c_str()) : 1;
                        int extent = grid[0] == 'r' ? size.height : size.width;
                        if (n < 1 || extent % n != 0)
                            Report(file, key,
                                std::string(grid) + " " + (v ? *v : "") + " do not divide the picture's "
                                    + std::to_string(extent) + " pixels");
                    }
                }
            }
        }
    }

    // A font description: every glyph rectangle inside its layer's picture.
    void CheckFontDescription(const std::string& rel, const std::string& key)
    {
        bool bom = false;
        std::string text = DecodeText(ReadBytes(mData / rel), &bom);
        if (!bom)
            Report(rel, key, "font description without a UTF-16 byte-order mark");
        // Commands end at ";" outside quotes; lines starting with "#" are comments.
        std::vector<std::string> commands;
        // Cuts the text into commands one character at a time. The state is the quote now open, 0
        // for none, and whether only blanks have come since the line began. Quotes stay in the
        // command, because ReadCharWidths and the image name below still need them.
        std::string current;
        char quote = 0;
        bool lineStart = true;
        for (size_t i = 0; i < text.size(); ++i) {
            char c = text[i];
            if (lineStart && quote == 0 && (c == ' ' || c == '\t' || c == '\n'))
                continue;
            // Skips up to the line break and leaves lineStart true, so several comment lines in a
            // row are all dropped. A "#" inside quotes or further along a line is an ordinary
            // character.
            if (lineStart && quote == 0 && c == '#') {
                while (i < text.size() && text[i] != '\n')
                    ++i;
                continue;
            }
            lineStart = c == '\n';
            // The branches must stay in this order. Opening is tested first, so the quote that
            // opens cannot also close, and the backslash before closing, so that \" inside a
            // string does not end it. The character after a backslash is taken over unseen.
            if (quote == 0 && (c == '"' || c == '\''))
                quote = c;
            else if (quote != 0 && c == '\\' && i + 1 < text.size()) {
                current += c;
                c = text[++i];
            } else if (quote == c)
                quote = 0;
            if (quote == 0 && c == ';') {
                commands.push_back(current);
                current.clear();
                continue;
            }
            current += c;
        }
        // Layer name to the size of its picture, built up as the commands are run through in the
        // file's order. A layer without a readable picture is 0 x 0, which puts each of its glyphs
        // that has any width or height outside.
        std::map<std::string, PictureSize> layerImage;
        for (const std::string& command : commands) {
            std::istringstream in(command);
            std::string name, layer;
            in >> name >> layer;
            if (name == "CreateLayerFrom") {
                std::string from;
                in >> from;
                // The new layer takes the size its source has at this point; a picture given to
                // the source later does not reach the copy.
                layerImage[layer] = layerImage[from];
            } else if (name == "LayerSetImage") {
                std::string image;
                in >> image;
                // Takes off the quotes the name is written in. The name is looked for beside the
                // description, without an extension, like the other picture paths.
                if (image.size() >= 2)
                    image = image.substr(1, image.size() - 2);
                std::string folder = fs::path(rel).parent_path().generic_string();
                fs::path found;
                if (FindOne(rel, "LayerSetImage " + layer, folder + "/" + image, false, &found))
                    layerImage[layer] = ReadPictureSize(found);
            } else if (name == "LayerSetCharWidths" && layer == "Main") {
                ReadCharWidths(rel, command);
            } else if (name == "LayerSetImageMap") {
                // The rectangles are the last list: "(x y w h)" groups after the characters.
                size_t start = command.rfind("((");
                if (start == std::string::npos)
                    continue;
                // The picture has to be set by an earlier command than the map, since its size is
                // read here.
                const PictureSize& size = layerImage[layer];
                std::istringstream rects(command.substr(start));
                char ch;
                int count = 0;
                // For "((0 0 8 16) (8 0 7 16))" the first bracket is passed over because another
                // follows it, the second opens 0 0 8 16, the closing one is skipped, and the next
                // opens 8 0 7 16. In a picture 15 pixels wide both fit, as 8 + 7 is not above 15.
                while (rects >> ch) {
                    if (ch != '(' || rects.peek() == '(')
                        continue;
                    int x, y, w, h;
                    if (!(rects >> x >> y >> w >> h))
                        break;
                    ++count;
                    if (x < 0 || y < 0 || x + w > size.width || y + h > size.height)
                        Report(rel, "LayerSetImageMap " + layer + " rectangle " + std::to_string(count),
                            "glyph (" + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(w) + " "
                                + std::to_string(h) + ") outside its " + std::to_string(size.width) + " x "
                                + std::to_string(size.height) + " picture");
                }
            }
        }
    }

    // The three files LoadXml reads, by the name a table row gives them; any other name gives
    // null, and CheckTable passes over such a row.
    const std::map<std::string, std::string>* Keys(const std::string& file) const
    {
        if (file == "skin_en.xml")
            return &mSkin;
        if (file == "common_skin.xml")
            return &mCommon;
        if (file == "en.xml")
            return &mTexts;
        return nullptr;
    }

    static bool Ints(const std::string& text, int expected, int min, int max)
    {
        // As the skin reads numbers: integers separated by one non-blank character each.
        std::istringstream in(text);
        // In "640;480" the loop reads 640, then ";" as the separator, then 480, and stops as no
        // separator follows: two numbers, which is what a Point or a Size needs. "640" gives one
        // and is refused.
        int count = 0, v;
        char sep;
        while (count < 5 && in >> v) {
            ++count;
            if (!(in >> sep))
                break;
        }
        (void)expected;
        return count >= min && count <= max;
    }

    // The number has to be the whole value: blanks are not skipped, so " 5" fails, and something
    // must not follow, so "5px" fails as well.
    static bool Float(const std::string& text)
    {
        std::istringstream in(text);
        in >> std::noskipws;
        float v;
        return !text.empty() && (in >> v) && in.peek() == std::char_traits<char>::eof();
    }

    // Tells whether a skin or text value reads as its kind. The kinds that name files, pictures or
    // declared ids are dealt with in CheckTable and do not get this far.
    bool Typed(const std::string& value, Kind kind) const
    {
        switch (kind) {
        case Kind::Point:
        case Kind::Size:
            return Ints(value, 2, 2, 2);
        case Kind::Color:
            return Ints(value, 3, 3, 5);
        case Kind::Int:
            return Float(value) && value.find('.') == std::string::npos;
        case Kind::Float:
            return Float(value);
        case Kind::FloatPair: {
            size_t semi = value.find(';');
            if (semi == std::string::npos)
                return false;
            std::string a = value.substr(0, semi), b = value.substr(semi + 1);
            // Blanks after the semicolon are allowed, so "0.5; 1.5" passes, but Float would refuse
            // the leading one.
            while (!b.empty() && b.front() == ' ')
                b.erase(0, 1);
            return Float(a) && Float(b);
        }
        case Kind::Bool:
            return Lower(value) == "true" || Lower(value) == "false";
        case Kind::Text:
            return !value.empty();
        default:
            return true;
        }
    }

    // Sends each row to the check its kind calls for. The first five tests deal with files and
    // ids, where r.file plays no part; what is left is a value in one of the flattened XML files,
    // which must be there and be of its kind.
    void CheckTable(const std::vector<Required>& table)
    {
        for (const Required& r : table) {
            if (r.kind == Kind::Picture) {
                FindOne("", r.key, r.key, false, nullptr);
                continue;
            }
            if (r.kind == Kind::AlphaPicture) {
                fs::path found;
                if (FindOne("", r.key, r.key, false, &found))
                    CheckAlphaPicture(r.key, found);
                continue;
            }
            if (r.kind == Kind::ImageId || r.kind == Kind::InitImageId) {
                NeedImage("resources.xml", r.key, r.key, r.kind == Kind::InitImageId);
                continue;
            }
            if (r.kind == Kind::FontId) {
                NeedFont("resources_en.xml", r.key, r.key);
                continue;
            }
            if (r.kind == Kind::File) {
                if (!fs::is_regular_file(mData / r.key))
                    Report(r.key, "", "missing");
                continue;
            }
            const auto* keys = Keys(r.file);
            if (keys == nullptr)
                continue;
            auto it = keys->find(r.key);
            if (it == keys->end())
                Report(r.file, r.key, "missing");
            else if (!Typed(it->second, r.kind))
                Report(r.file, r.key, "\"" + it->second + "\" is not of the type read");
        }
    }

    // Looks the id up among those CheckManifests declared. With init set, being declared is not
    // enough: the group must be "Init". The file and key are those of whoever names the picture,
    // so the finding points to the place of use.
    void NeedImage(const std::string& file, const std::string& key, const std::string& id, bool init = false)
    {
        auto it = mImages.find(id);
        if (it == mImages.end())
            Report(file, key, "image id \"" + id + "\" not declared in \"Init\" or \"Common\"");
        else if (init && it->second != "Init")
            Report(file, key, "image id \"" + id + "\" must load with \"Init\"");
    }
    void NeedFont(const std::string& file, const std::string& key, const std::string& id)
    {
        if (!mFonts.count(id))
            Report(file, key, "font id \"" + id + "\" not declared in \"Init\" or \"Common\"");
    }

    // Buttons (nodes with "type" and "text_path") need their style's pictures, font, size, sounds
    // and caption; dialogs (nodes with "type" only) their look's fonts and their texts.
    void CheckButtonsAndDialogs()
    {
        for (const auto& [key, value] : mSkin) {
            if (key.size() < 6 || key.compare(key.size() - 6, 6, "/@type") != 0)
                continue;
            // The key without its "/@type" is the node, under which the node's other attributes
            // and its texts are found.
            std::string node = key.substr(0, key.size() - 6);
            if (mSkin.count(node + "/@text_path")) {
                std::string style = "menu/buttons/" + value;
                // The value of type is the style's name: "menu/buttons/" + style leads to the
                // pictures and the font by id and to the colours, size and sounds in the skin.
                // Many buttons may share a style, and each of them repeats the finding when the
                // style lacks something.
                for (const char* state : {"normal", "active", "selected", "disabled"}) {
                    NeedImage("skin_en.xml", key, style + "/" + state);
                    if (!mSkin.count(style + "/" + state + "/@color"))
                        Report("skin_en.xml", style + "/" + state + "/@color", "missing");
                }
                NeedFont("skin_en.xml", key, style + "/font");
                if (!mSkin.count(style + "/@dimensions"))
                    Report("skin_en.xml", style + "/@dimensions", "missing");
                if (!mSkin.count(node + "/@position"))
                    Report("skin_en.xml", node + "/@position", "missing");
                auto sound = mSkin.find(style + "/@sound_path");
                if (sound == mSkin.end())
                    Report("skin_en.xml", style + "/@sound_path", "missing");
                else
                    for (const char* state : {"selected", "deselected", "activated", "deactivated"}) {
                        std::string p = sound->second;
                        // A sound path with "%state%" stands for four files, one for each state;
                        // without it the same file serves all four.
                        size_t at = p.find("%state%");
                        if (at != std::string::npos)
                            p.replace(at, 7, state);
                        FindOne("skin_en.xml", style + "/@sound_path", p, true, nullptr);
                    }
                // The attribute holds only the last part of the caption's key, so text_path="back"
                // needs the text "menu/buttons/back" in en.xml.
                std::string caption = "menu/buttons/" + mSkin.at(node + "/@text_path");
                if (!mTexts.count(caption))
                    Report("en.xml", caption, "caption missing");
            } else {
                std::string look = "menu/dialogs/" + value;
                NeedFont("skin_en.xml", key, look + "/title/font");
                NeedFont("skin_en.xml", key, look + "/text/font");
                for (const char* t : {"/@title", "/@text"})
                    if (!mTexts.count(node + t))
                        Report("en.xml", node + t, "dialog text missing");
                // A dialog can get its size in three ways, and any one of them will do:
                // dimensions, a background picture named by path, or one declared as an image id.
                bool sized = mSkin.count(look + "/@dimensions") || mSkin.count(look + "/background-image/@path")
                    || mImages.count(look + "/background");
                if (!sized)
                    Report("skin_en.xml", look, "dialog look has neither dimensions nor a background");
            }
        }
    }

    // Font ids that skin nodes name through "id" attributes.
    void CheckFontIds()
    {
        for (const auto* keys : {&mSkin, &mCommon})
            for (const auto& [key, value] : *keys) {
                bool fontNode = key.size() > 9 && key.compare(key.size() - 9, 9, "/font/@id") == 0;
                // This text node names its font by its own id attribute, without a font element
                // below it, so the ending alone would miss it.
                bool textNode = key == "menu/new-player/text/@id";
                if (fontNode || textNode)
                    NeedFont(keys == &mSkin ? "skin_en.xml" : "common_skin.xml", key, value);
            }
    }

    // Files the skin names by "path": the data folder plus the attribute; a sound for a node named
    // after one ("sound", "measuring-sound"), else a picture.
    void CheckPaths()
    {
        // Compared with the end of the key and without a slash in front, so that
        // "measuring-sound/@path" matches along with "sound/@path".
        const std::string sound = "sound/@path";
        for (const auto& [key, value] : mSkin)
            if (key.size() > 6 && key.compare(key.size() - 6, 6, "/@path") == 0) {
                const bool isSound
                    = key.size() >= sound.size() && key.compare(key.size() - sound.size(), sound.size(), sound) == 0;
                FindOne("skin_en.xml", key, value, isSound, nullptr);
            }
    }

    // Animated pictures whose rows the skin gives: the rows divide the picture.
    void CheckEffectRows()
    {
        const std::string folder = "gui/effects/mainmenu/";
        // Each line ties a rows attribute, in one of the two skins, to the picture it cuts up. A
        // new animation of this kind needs a line here to be checked.
        const struct {
            const std::map<std::string, std::string>* keys;
            const char* file;
            const char* key;
            const char* picture;
        } rows[] = {
            {&mSkin, "skin_en.xml", "menu/main/effects/water/@animation_rows", "water"},
            {&mSkin, "skin_en.xml", "menu/main/effects/fog/@animation_rows", "fog"},
            {&mSkin, "skin_en.xml", "menu/main/effects/lamps/animation/@rows", "lamp_lighting"},
            {&mSkin, "skin_en.xml", "menu/main/effects/owl/@animation_rows", "owl_eyes"},
            {&mCommon, "common_skin.xml", "menu/main/effects/title/star/@animation_rows", "title_star"},
        };
        for (const auto& r : rows) {
            auto it = r.keys->find(r.key);
            if (it == r.keys->end())
                continue; // the table reports a missing key
            fs::path found;
            if (!FindOne(r.file, r.key, folder + r.picture, false, &found))
                continue;
            PictureSize size = ReadPictureSize(found);
            int n = std::atoi(it->second.c_str());
            // As with the manifests' grids, n < 1 comes first to keep a value that is no number
            // out of the remainder.
            if (n < 1 || size.height % n != 0)
                Report(r.file, r.key,
                    "rows " + it->second + " do not divide the " + std::to_string(size.height) + " pixels of "
                        + r.picture);
        }
        auto welcome = mTexts.find("menu/main/welcome");
        if (welcome != mTexts.end() && welcome->second.find("%name%") == std::string::npos)
            Report("en.xml", "menu/main/welcome", "no \"%name%\" in the welcome text");
    }

    // The playlist: LF line ends, no empty line, each line a file from the program folder.
    void CheckPlaylist()
    {
        const std::string rel = "music/playlist.txt";
        if (!fs::is_regular_file(mData / rel)) {
            Report(rel, "", "missing");
            return;
        }
        std::string text = ReadBytes(mData / rel);
        if (text.find('\r') != std::string::npos)
            Report(rel, "", "carriage return in the playlist");
        // An empty playlist fails here too, and the test for empty has to come before back().
        if (text.empty() || text.back() != '\n')
            Report(rel, "", "last line does not end in LF");
        std::istringstream in(text);
        std::string line;
        int n = 0;
        while (std::getline(in, line)) {
            ++n;
            if (line.empty()) {
                Report(rel, "line " + std::to_string(n), "empty line (played as an entry)");
                continue;
            }
            std::string p = Normalise(line);
            // The entry must begin with "data/", as it is given from the program folder, and what
            // follows these five characters is looked for below the data folder.
            if (p.rfind("data/", 0) != 0 || !fs::is_regular_file(mData / p.substr(5)))
                Report(rel, "line " + std::to_string(n) + " \"" + line + "\"", "names no file");
        }
    }

    // "LayerSetCharWidths Main (\"a\" \"b\" ...) (w1 w2 ...)": the advance of each character.
    void ReadCharWidths(const std::string& rel, const std::string& command)
    {
        // The widths are the last list, so the last "(" opens it and the first opens the
        // characters. Where both are the same bracket there is only one list and nothing to pair.
        const size_t open = command.find('('), split = command.rfind('(');
        if (open == std::string::npos || split == open)
            return;
        std::vector<std::string> chars;
        for (size_t i = open + 1; i < split; ++i) {
            const char q = command[i];
            if (q != '"' && q != '\'')
                continue;
            std::string c;
            // Runs from the opening quote to the same quote again and leaves i on it, so the outer
            // loop goes on behind it. A backslash is dropped and the character after it taken as
            // it is, which lets a quote be a character of the font.
            for (++i; i < split && command[i] != q; ++i) {
                if (command[i] == '\\' && i + 1 < split)
                    ++i;
                c += command[i];
            }
            chars.push_back(c);
        }
        // The lists are paired by position: ("a" "b") with (7 8) gives a 7 and b 8. The pairing
        // stops at the end of the shorter list, and a character left without a width adds nothing
        // to a caption.
        std::istringstream widths(command.substr(split + 1));
        auto& table = mCharWidths[rel];
        int w = 0;
        for (size_t n = 0; n < chars.size() && widths >> w; ++n)
            table[chars[n]] = w;
    }

    // The story's dialogs: every talker has a portrait, and no answer of a nested dialog merely
    // returns to the question before it (the dialog's own previous button does that).
    void CheckQuestDialogs()
    {
        const std::string file = "logic/levels/dialogs.xml";
        auto it = mXml.find(file);
        if (it == mXml.end())
            return;
        // A std::function because the lambda calls itself. The flag nested turns true below the
        // first answer and stays so for everything deeper, so the answers of the outermost
        // question are not held to the rule.
        std::function<void(const Element&, bool)> walk = [&](const Element& e, bool nested) {
            const std::string at = e.name + " on line " + std::to_string(e.line);
            if (e.name == "phrase" || e.name == "question") {
                const std::string* talker = e.Attribute("talker");
                if (talker == nullptr || talker->empty())
                    Report(file, at, "no talker");
                else
                    NeedImage(file, at, "root/quests/talkers/" + *talker);
            }
            if (e.name == "answer" && nested) {
                // An answer leads on when a dialog or actions stand directly inside it; either is
                // enough.
                const bool leads = std::any_of(e.children.begin(), e.children.end(),
                    [](const Element& c) { return c.name == "dialog" || c.name == "actions"; });
                if (!leads)
                    Report(file, at,
                        "answer \"" + (e.Attribute("text") ? *e.Attribute("text") : std::string())
                            + "\" of a nested dialog only goes back to the question before");
            }
            for (const Element& child : e.children)
                walk(child, nested || e.name == "answer");
        };
        walk(it->second, false);
    }

    // Every button's caption fits its button: the caption's width in the style's font (the sum of
    // its characters' advances) within the style's picture, less a margin for the rounded edge.
    void CheckCaptionWidths()
    {
        const std::string suffix = "/@text_path";
        for (const auto& [key, value] : mSkin) {
            if (key.size() <= suffix.size() || key.compare(key.size() - suffix.size(), suffix.size(), suffix) != 0)
                continue;
            const std::string node = key.substr(0, key.size() - suffix.size());
            // Only nodes with both a type and a text are measured; a missing caption is reported
            // by CheckButtonsAndDialogs.
            auto type = mSkin.find(node + "/@type");
            auto caption = mTexts.find("menu/buttons/" + value);
            if (type != mSkin.end() && caption != mTexts.end())
                CheckCaption("skin_en.xml", node, type->second, caption->second);
        }
        // The answers of the quest dialogs are buttons too, all of the one style the skin names
        // here, with their captions in the dialogs' file instead of en.xml.
        auto answerType = mSkin.find("menu/quest_dialog/answer/@type");
        auto dialogs = mXml.find("logic/levels/dialogs.xml");
        if (answerType == mSkin.end() || dialogs == mXml.end())
            return;
        std::function<void(const Element&)> walk = [&](const Element& e) {
            if (e.name == "answer" && e.Attribute("text") != nullptr)
                CheckCaption("logic/levels/dialogs.xml", "answer on line " + std::to_string(e.line), answerType->second,
                    *e.Attribute("text"));
            for (const Element& child : e.children)
                walk(child);
        };
        walk(dialogs->second);
    }

    void CheckCaption(
        const std::string& file, const std::string& key, const std::string& style, const std::string& caption)
    {
        constexpr int kEdges = 24; // the picture's clear margin, the rim and a little air, both sides
        const std::string root = "menu/buttons/" + style;
        auto font = mFontFiles.find(root + "/font");
        auto picture = mImageSizes.find(root + "/normal");
        // Without the font's file, the picture's size or the widths there is nothing to measure
        // with, so the caption is passed over.
        if (font == mFontFiles.end() || picture == mImageSizes.end() || !mCharWidths.count(font->second))
            return;
        const auto& widths = mCharWidths.at(font->second);
        int width = 0;
        // Adds up the advances: a picture 160 pixels wide holds a caption of 136, and one of 137
        // is reported.
        for (char c : caption) {
            auto w = widths.find(std::string(1, c));
            width += w != widths.end() ? w->second : 0;
        }
        if (width > picture->second.width - kEdges)
            Report(file, key,
                "caption \"" + caption + "\" is " + std::to_string(width) + " pixels wide; a button of the style \""
                    + style + "\" holds " + std::to_string(picture->second.width - kEdges));
    }

    fs::path mData;
    std::vector<Finding> mFindings;
    // Path below the data folder to the parsed tree, for the files XmlReader read without failing.
    std::map<std::string, Element> mXml;
    std::map<std::string, std::string> mFontFiles; // font id -> description below the data folder
    std::map<std::string, PictureSize> mImageSizes; // image id -> its picture's size
    std::map<std::string, std::map<std::string, int>> mCharWidths; // description -> character -> advance
    // The flattened values of skin_en.xml, common_skin.xml and en.xml, in this order, with the
    // keys ReadWithGameParser makes.
    std::map<std::string, std::string> mSkin, mCommon, mTexts;
    std::map<std::string, std::string> mImages, mSounds, mFonts; // id -> group
};

} // namespace

std::vector<Finding> LintDataFolder(const fs::path& data, const std::vector<Required>& table)
{
    // The folder is tested first because the scan would throw on a path that is no folder.
    if (!fs::is_directory(data))
        return {{data.string(), "", "no such folder"}};
    return Lint(data).Run(table);
}

// Reads every file of the data folder back through the pak layer and compares the bytes. The
// comparison goes one way: an entry of the archive with no file in the folder is not noticed.
std::vector<Finding> CheckArchive(const fs::path& data, const fs::path& archive)
{
    std::vector<Finding> findings;
    // The archive goes into the published file layer (this one, unless one exists already).
    PakInterface local;
    PakInterface* pak = GetPakInterface();
    if (pak == nullptr || !pak->AddArchive(fs::absolute(archive).string()))
        return {{archive.string(), "", "not a readable archive"}};
    // Made absolute before the working folder changes below, or a relative path would no longer
    // lead to the data.
    fs::path dataAbsolute = fs::absolute(data);
    // The process id in the name keeps two runs at the same time out of each other's folder.
    fs::path empty = fs::temp_directory_path() / ("sample-data-pak-" + std::to_string(::getpid()));
    fs::create_directories(empty);
    fs::path previous = fs::current_path();
    // Names such as "data/en.xml" are relative, so from an empty working folder no loose file can
    // answer to them, and what PakOpen returns has to come from the pak layer's archives. Without
    // this step a file missing from the archive could go unnoticed.
    fs::current_path(empty);
    for (const auto& entry : fs::recursive_directory_iterator(dataAbsolute)) {
        if (!entry.is_regular_file())
            continue;
        std::string rel = fs::relative(entry.path(), dataAbsolute).generic_string();
        std::string name = "data/" + rel;
        PakFileHandle* file = PakOpen(name.c_str(), "rb");
        if (file == nullptr) {
            findings.push_back({rel, "", "not found in " + archive.filename().string()});
            continue;
        }
        std::string bytes;
        char buffer[65536];
        size_t n;
        // The size of a file is not needed beforehand: pieces of up to 64 KB are appended until a
        // read gives nothing.
        while ((n = PakRead(buffer, 1, sizeof buffer, file)) > 0)
            bytes.append(buffer, n);
        PakClose(file);
        if (bytes != ReadBytes(entry.path()))
            findings.push_back({rel, "", "differs in " + archive.filename().string()});
    }
    // The caller gets its working folder back before the temporary one is removed, so the process
    // does not stand in a folder being deleted.
    fs::current_path(previous);
    fs::remove_all(empty);
    return findings;
}

// Joins file, key and problem with colons and leaves out an empty key: "en.xml: menu/main/welcome:
// missing". A finding about the folder as a whole has no file and starts with "data".
std::string ToText(const Finding& f)
{
    std::string s = f.file.empty() ? "data" : f.file;
    if (!f.key.empty())
        s += ": " + f.key;
    return s + ": " + f.problem;
}

} // namespace datalint
