// The sample-data generator: writes the game's data folder, every picture, sound, font and text
// made here, and a contact sheet of all pictures. Runs at build time (target sample_data).
//
//   datagen --data <build>/data --work <build>/datagen-work --contact <build>/data-contact.png
//
// Once the levels can be played, the sheet is written again with their opening screens first:
//
//   datagen --contact <build>/data-contact.png --pictures SHEET.png [--scene LABEL=SCREEN.png]...
//
// SHEET is a sheet the first form wrote; the scenes come in the order given.
#include "tools/datagen/Areas.h"
#include "tools/datagen/ContactSheet.h"

#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <functional>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace fs = std::filesystem;
using namespace datagen;

namespace {

// One area's job and its outcome. The main thread fills in the name, function and area before the
// worker starts, the worker alone then writes the seconds and the error, and the main thread reads
// them after the join, so no lock guards these fields.
struct AreaRun {
    const char* name = nullptr;
    void (*generate)(Area&) = nullptr;
    std::unique_ptr<Area> area;
    double seconds = 0;
    // Empty means that the area succeeded; otherwise the text of the exception that ended it.
    std::string error;
};

// Empties the data folder: a game run leaves its property files there (every skin value it
// read), which would hide a changed skin, and a sound it could not find as a placeholder.
void ClearDataFolder(const fs::path& data)
{
    if (fs::exists(data)) {
        // publisher.xml marks a folder that may be wiped. Without it only an empty or absent
        // folder passes, so a mistyped path stops here, before remove_all.
        if (!fs::exists(data / "publisher.xml") && !fs::is_empty(data))
            throw std::runtime_error(data.string() + " holds files that this generator did not write; not touching it");
        fs::remove_all(data);
    }
    fs::create_directories(data);
}

// Returns the process's exit code, turning a malformed scene or any other standard exception into
// a message and 1.
int RewriteSheet(const fs::path& contact, const fs::path& pictures, const std::vector<std::string>& scenes)
{
    try {
        std::vector<LevelScene> shown;
        for (const std::string& scene : scenes) {
            // Split at the first equals sign, so a path may hold more of them but a label may not:
            // "Hall=out/a=b.png" gives the label "Hall" and the file "out/a=b.png".
            size_t equals = scene.find('=');
            if (equals == std::string::npos)
                throw std::runtime_error("a scene is LABEL=FILE.png, not " + scene);
            shown.push_back({scene.substr(0, equals), ReadPng(scene.substr(equals + 1))});
        }
        WriteSheetWithScenes(contact, shown, ReadPng(pictures));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "datagen: %s\n", e.what());
        return 1;
    }
    std::printf("datagen: contact sheet with %zu level scenes\n", scenes.size());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    fs::path data, work, contact, picture_sheet;
    std::vector<std::string> scenes;
    // Arguments are read as key and value pairs. A last key without its value is dropped: after
    // "--data d --work" the work path stays empty and the usage text follows.
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string key = argv[i];
        if (key == "--data")
            data = argv[i + 1];
        if (key == "--work")
            work = argv[i + 1];
        if (key == "--contact")
            contact = argv[i + 1];
        if (key == "--pictures")
            picture_sheet = argv[i + 1];
        // Repeated scenes add up in the order given, whereas a repeat of another key replaces its
        // earlier value.
        if (key == "--scene")
            scenes.emplace_back(argv[i + 1]);
    }
    // Tested before the data and work paths, so this form leaves the data folder alone even when
    // --data is given too.
    if (!picture_sheet.empty() && !contact.empty())
        return RewriteSheet(contact, picture_sheet, scenes);
    if (data.empty() || work.empty()) {
        std::fprintf(stderr,
            "usage: datagen --data DIR --work DIR [--contact FILE.png]\n"
            "       datagen --contact FILE.png --pictures SHEET.png [--scene LABEL=SCREEN.png]...\n");
        return 2;
    }
    auto start = std::chrono::steady_clock::now();
    try {
        // Must finish before any worker starts, as all the areas share this folder. It also comes
        // before the work folder is removed, so a refused data folder leaves both as they were.
        ClearDataFolder(data);
        fs::remove_all(work);
        // The order here is the order of the merge below, and each name also becomes a work
        // subfolder, so names must stay distinct even after spaces turn into hyphens.
        const std::pair<const char*, void (*)(Area&)> kAreas[] = {
            {"start-up files", GenerateStartupFiles},
            {"objects", GenerateObjects},
            {"levels", GenerateLevels},
            {"dark level", GenerateDarkLevel},
            {"fonts", GenerateFonts},
            {"cursors", GenerateCursors},
            {"menu scene", GenerateMenuScene},
            {"interface", GenerateInterface},
            {"menu screens", GenerateMenuScreens},
            {"sounds", GenerateSounds},
            {"music", GenerateMusic},
            {"mini games", GenerateMiniGames},
            {"mini-game host", GenerateMiniGameHost},
            {"tutor", GenerateTutor},
            {"campaign", GenerateCampaign},
            {"field pictures", GenerateFieldPictures},
            {"game field", GenerateGameField},
            {"mode backdrops", GenerateModeBackdrops},
            {"editor", GenerateEditor},
            {"interface panel", GenerateInterfacePanel},
        };
        // Sized once and never grown: the workers hold references to these elements, which a
        // reallocation would leave dangling.
        std::vector<AreaRun> runs(std::size(kAreas));
        for (size_t i = 0; i < runs.size(); ++i) {
            runs[i].name = kAreas[i].first;
            runs[i].generate = kAreas[i].second;
        }
        std::vector<std::thread> threads;
        for (AreaRun& run : runs) {
            std::string workName = run.name;
            for (char& c : workName)
                if (c == ' ')
                    c = '-';
            run.area = std::make_unique<Area>(run.name, data, work / workName);
            // The captured reference names the vector's element, not the loop's variable, so it
            // stays good after this turn of the loop ends.
            threads.emplace_back([&run] {
                auto t0 = std::chrono::steady_clock::now();
                // An exception that left a thread's function would end the whole process, so it is
                // kept as text for the main thread to report.
                try {
                    run.generate(*run.area);
                    run.area->Finish();
                } catch (const std::exception& e) {
                    run.error = e.what();
                }
                run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            });
        }
        // Every worker must be joined before its results are read.
        for (auto& t : threads)
            t.join();
        bool failed = false;
        for (const AreaRun& run : runs) {
            std::printf("datagen: %-15s %6.2f s\n", run.name, run.seconds);
            if (!run.error.empty()) {
                std::fprintf(stderr, "datagen: %s failed: %s\n", run.name, run.error.c_str());
                failed = true;
            }
        }
        // Checked only after all areas are reported, so one run shows each failure. Returning here
        // skips the merged files and keeps the work folder for inspection.
        if (failed)
            return 1;

        // Every area's blocks, merged in the fixed order of the list.
        XmlNode skin, common, texts;
        skin.name = common.name = texts.name = "menu";
        std::vector<ManifestSection> resources, languageResources;
        std::vector<PictureNote> pictures;
        std::vector<Canvas> previews;
        // Walking the list rather than the order of finishing keeps the output independent of
        // thread timing. The blocks are moved out, so the areas must not be read for them
        // afterwards.
        for (AreaRun& run : runs) {
            skin.Merge(std::move(run.area->skin));
            common.Merge(std::move(run.area->commonSkin));
            texts.Merge(std::move(run.area->texts));
            for (auto& s : run.area->resources)
                resources.push_back(std::move(s));
            for (auto& s : run.area->languageResources)
                languageResources.push_back(std::move(s));
            for (auto& p : run.area->pictures)
                pictures.push_back(std::move(p));
            for (auto& p : run.area->previews)
                previews.push_back(std::move(p));
        }
        Area files("xml", data, work);
        files.File("skin_en.xml", WriteXmlDocument(skin, "Brakken sample skin: layout of the screens"));
        files.File("common_skin.xml", WriteXmlDocument(common, "Brakken sample skin: values shared by every language"));
        files.File("en.xml", WriteXmlDocument(texts, "Brakken sample texts, English"));
        files.File("resources.xml", WriteManifest(resources));
        files.File("resources_en.xml", WriteManifest(languageResources));
        if (!contact.empty())
            WriteContactSheet(contact, pictures, previews);
        fs::remove_all(work);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "datagen: %s\n", e.what());
        return 1;
    }
    // Elapsed time for the whole run; the areas overlap, so their own seconds can add up to more.
    double total = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("datagen: %-15s %6.2f s\n", "total", total);
    return 0;
}
