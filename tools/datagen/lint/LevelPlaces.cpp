// The check of the levels' placement files against the objects catalogue: every place naming an
// object is in the form the level editor keeps (the picture's size, the junction point as the
// anchor), so that entering the editor and saving changes nothing the player sees.
#include "engine/resources/ImageLib.h"
#include "engine/resources/XMLElement.h"
#include "engine/resources/XMLParser.h"
#include "library/FileStreams.h"
#include "logic/LevelMarking.h"
#include "platform/CodePage.h"
#include "tools/datagen/lint/DataLint.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <exception>
#include <map>
#include <memory>

namespace datalint {

namespace fs = std::filesystem;

namespace {

// Builds a map from object name to picture out of three catalogue files, adds each picture's pixel
// size, then compares every .dat file under the levels folder with that map. The map has to be
// complete before the first level is checked, because places find their object in it by name.
// Files that cannot be read become findings in the same list as real mismatches, so one bad file
// does not stop the run. FitsFreePlace stands apart from this path and answers a question about
// filling empty places.
std::string Number(float value)
{
    // "%g" drops trailing zeros, so 64.0f prints as "64" and 0.5f as "0.5". It keeps six
    // significant digits, so two floats that differ only beyond those look the same in a message.
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

// The object names of a catalogue file, each with its first presentation: the one a place draws.
// The catalogue keeps one presentation for each picture, the last one read: `takeable` gets each
// picture's latest word on being taken.
void ReadCatalogueFile(const fs::path& data, const std::string& rel, std::map<std::string, StandingPicture>& out,
    std::map<std::string, bool>& takeable_by_picture, std::vector<Finding>& findings)
{
    Engine::XMLParser parser;
    if (!parser.OpenFile((data / rel).string())) {
        findings.push_back({rel, "", platform::WideToUtf8(parser.GetErrorText())});
        return;
    }
    // A record's name, group, flags and presentation arrive as separate elements, so they are
    // gathered by record and joined only after the loop, whatever their order.
    std::map<std::string, std::string> names; // record -> object name
    std::map<std::string, StandingPicture> pictures; // record -> first presentation
    std::map<std::string, std::string> groups;
    std::map<std::string, bool> randomable;
    std::map<std::string, bool> items;
    Engine::XMLElement e;
    while (parser.NextElement(&e)) {
        if (e.mType != Engine::XMLElement::TYPE_START)
            continue;
        const std::string section = platform::WideToUtf8(e.mSection), tag = platform::WideToUtf8(e.mValue);
        if (section.rfind("objects/", 0) != 0)
            continue;
        // The 8 is the length of "objects/". "objects/apple/x" gives "apple"; for "objects/apple"
        // no further slash is found, the count becomes huge and substr stops at the end, giving
        // "apple" again.
        const std::string record = section.substr(8, section.find('/', 8) - 8);
        // An absent attribute and an empty one both come back as an empty string.
        auto attribute = [&e](const char* name) {
            auto found = e.mAttributes.find(platform::Utf8ToWide(name));
            return found == e.mAttributes.end() ? std::string() : platform::WideToUtf8(found->second);
        };
        // The exact section match accepts only tags directly under the record; a "name" nested
        // deeper is ignored.
        if (tag == "name" && section == "objects/" + record)
            names[record] = attribute("value");
        else if (tag == "group" && section == "objects/" + record)
            groups[record] = attribute("value");
        else if (tag == "randomable" && section == "objects/" + record)
            randomable[record] = attribute("value") == "true";
        else if (tag == "item" && section == "objects/" + record)
            items[record] = attribute("value") == "true";
        else if (tag == "presentation") {
            // As the catalogue reads it: true when absent, else only "true" in any letter case.
            std::string takeable = attribute("takeable");
            // The lambda takes unsigned char because std::tolower is undefined for negative
            // values.
            std::transform(takeable.begin(), takeable.end(), takeable.begin(),
                [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            // Must stay above the first-presentation test: later presentations are skipped for
            // drawing but still overwrite this flag.
            takeable_by_picture[attribute("file_name")] = takeable.empty() || takeable == "true";
            if (pictures.count(record))
                continue;
            StandingPicture picture;
            picture.file_name = attribute("file_name");
            picture.key = attribute("key0");
            // Stops at the first missing or empty key: with key0, key1 and key3, only the first
            // two are kept.
            for (int k = 0; !attribute(("key" + std::to_string(k)).c_str()).empty(); ++k)
                picture.keys.insert(attribute(("key" + std::to_string(k)).c_str()));
            picture.title = attribute("title_key");
            // A lone "32" would set junction_x and then fail, so anything but two numbers resets
            // both to zero.
            if (std::sscanf(attribute("junction_point").c_str(), "%f ; %f", &picture.junction_x, &picture.junction_y)
                != 2)
                picture.junction_x = picture.junction_y = 0.0f;
            pictures[record] = picture;
        }
    }
    // Records without a presentation are left out, and a repeated name keeps the last one written.
    // A missing group or flag defaults to empty or false through operator[].
    for (const auto& [record, name] : names) {
        if (auto picture = pictures.find(record); picture != pictures.end()) {
            StandingPicture& entry = out[name] = picture->second;
            entry.group = groups[record];
            entry.randomable = randomable[record];
            entry.item = items[record];
        }
    }
}

} // namespace

std::map<std::string, StandingPicture> ReadStandingPictures(const fs::path& data, std::vector<Finding>& findings)
{
    std::map<std::string, StandingPicture> pictures;
    std::map<std::string, bool> takeable_by_picture;
    for (const char* rel : {"logic/objects/static.xml", "logic/objects/animated.xml", "logic/objects/compound.xml"})
        ReadCatalogueFile(data, rel, pictures, takeable_by_picture, findings);
    // Runs after all three files, since a later file may still change a picture's takeable flag.
    for (auto& [name, picture] : pictures) {
        // Objects drawing one picture share its presentation: scenery drawing a picture that a
        // takeable object draws too is taken by a click, and may be made a difference.
        picture.takeable = takeable_by_picture[picture.file_name];
        // The .png is preferred. The first file that exists ends the search even if it fails to
        // load.
        for (const char* extension : {".png", ".jpg"}) {
            const fs::path file = data / "gui/objects" / (picture.file_name + extension);
            if (!fs::is_regular_file(file))
                continue;
            std::unique_ptr<ImageLib::Image> image(ImageLib::GetImage(file.string(), false));
            if (image) {
                picture.width = image->GetWidth();
                picture.height = image->GetHeight();
            }
            break;
        }
    }
    return pictures;
}

// Both sets are sorted, as std::includes requires. A place asking for {a, b} accepts a picture
// with {a, b, c} but not one with {a}; a place without keys accepts any randomable non-item.
bool FitsFreePlace(const StandingPicture& picture, const std::set<std::string>& place_keys)
{
    return picture.randomable && !picture.item
        && std::includes(picture.keys.begin(), picture.keys.end(), place_keys.begin(), place_keys.end());
}

std::vector<Finding> CheckPlacesFile(
    const fs::path& data, const std::string& rel, const std::map<std::string, StandingPicture>& pictures)
{
    namespace logic = tovak::brakken::logic;
    std::vector<Finding> findings;
    logic::LevelMarking layout;
    try {
        tovak::io::IFStream stream((data / rel).string().c_str());
        layout.read_places(stream);
    } catch (const std::exception& error) {
        findings.push_back({rel, "", std::string("cannot be read: ") + error.what()});
        return findings;
    }
    size_t index = 0;
    for (const logic::Place& place : layout.m_places) {
        // The index advances before free places are skipped, so the number is the place's
        // zero-based position among all places.
        const std::string key = "place " + std::to_string(index++) + " \"" + place.m_obj_name + "\"";
        if (place.m_obj_name.empty())
            continue; // a free place: the editor draws and fits nothing on it
        const auto found = pictures.find(place.m_obj_name);
        if (found == pictures.end()) {
            findings.push_back({rel, key, "names no object of the catalogue"});
            continue;
        }
        const StandingPicture& picture = found->second;
        // Also keeps the divisions below from dividing by zero.
        if (picture.width <= 0 || picture.height <= 0) {
            findings.push_back({rel, key, "the picture \"" + picture.file_name + "\" does not load"});
            continue;
        }
        // As the editor fits a place to its picture.
        const float width = static_cast<float>(picture.width), height = static_cast<float>(picture.height);
        // The anchor is a fraction of the picture: a junction at (32, 48) in a 64 x 96 picture
        // gives (0.5, 0.5).
        const tovak::math::Point2<float> anchor{picture.junction_x / width, picture.junction_y / height};
        for (const logic::Presentation& presentation : place.m_presentations) {
            const logic::ObjDrawingParams& params = presentation.m_params;
            // Sizes are compared exactly, without tolerance: 64.5 against 64 is reported.
            if (params.m_size.width == width && params.m_size.height == height && params.m_anchor == anchor)
                continue;
            findings.push_back({rel, key,
                "size " + Number(params.m_size.width) + " x " + Number(params.m_size.height) + ", anchor ("
                    + Number(params.m_anchor.x) + ", " + Number(params.m_anchor.y)
                    + "): the level editor fits it to the " + std::to_string(picture.width) + " x "
                    + std::to_string(picture.height) + " picture anchored at (" + Number(anchor.x) + ", "
                    + Number(anchor.y) + ") and draws it changed"});
            // One finding per place is enough, so its remaining presentations are not compared.
            break;
        }
    }
    return findings;
}

std::vector<Finding> CheckLevelPlaces(const fs::path& data)
{
    std::vector<Finding> findings;
    // Read once for all levels; catalogue errors therefore come first in the result.
    const std::map<std::string, StandingPicture> pictures = ReadStandingPictures(data, findings);
    const fs::path levels = data / "logic/levels";
    // Without this test the directory iterator would throw on a missing folder.
    if (!fs::is_directory(levels))
        return findings;
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(levels))
        if (entry.is_regular_file() && entry.path().extension() == ".dat")
            files.push_back(fs::relative(entry.path(), data).generic_string());
    // Directory order is unspecified; sorting keeps the findings in the same order from run to
    // run.
    std::sort(files.begin(), files.end());
    for (const std::string& rel : files) {
        std::vector<Finding> more = CheckPlacesFile(data, rel, pictures);
        findings.insert(findings.end(), more.begin(), more.end());
    }
    return findings;
}

} // namespace datalint
