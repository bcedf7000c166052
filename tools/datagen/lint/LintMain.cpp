// Checks a generated data folder: prints every finding and fails when there is one. With an
// archive, also reads every file of the folder back through the game's file layer from the
// archive alone. With --levels, also holds the campaign's levels (those with a placement file,
// the dialogs' scenes left out) to the rules of a search, and the catalogue they draw from to its
// own.
#include "tools/datagen/lint/CatalogueRules.h"
#include "tools/datagen/lint/DataLint.h"
#include "tools/datagen/lint/RoomRules.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

std::vector<std::string> CampaignLevels(const std::filesystem::path& data)
{
    std::vector<std::string> levels;
    const std::filesystem::path root = data / "logic/levels";
    if (!std::filesystem::is_directory(root))
        return levels;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        const std::filesystem::path& file = entry.path();
        if (file.extension() != ".dat"
            || !std::filesystem::exists(std::filesystem::path(file).replace_extension(".xml")))
            continue;
        const std::string name = std::filesystem::relative(file, root).replace_extension().generic_string();
        if (name.rfind("dialogs/", 0) != 0)
            levels.push_back(name);
    }
    std::sort(levels.begin(), levels.end());
    return levels;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    const auto levels_flag = std::find(args.begin(), args.end(), "--levels");
    const bool levels = levels_flag != args.end();
    if (levels)
        args.erase(levels_flag);
    if (args.size() != 1 && !(args.size() == 3 && args[1] == "--pak")) {
        std::fprintf(stderr, "usage: sample_data_lint DATA_FOLDER [--pak ARCHIVE] [--levels]\n");
        return 2;
    }
    std::vector<datalint::Required> table = datalint::StartupTable();
    const std::vector<datalint::Required>& objects = datalint::ObjectPicturesTable();
    table.insert(table.end(), objects.begin(), objects.end());
    const std::vector<datalint::Required>& field = datalint::FieldPicturesTable();
    table.insert(table.end(), field.begin(), field.end());
    auto findings = datalint::LintDataFolder(args[0], table);
    const auto places = datalint::CheckLevelPlaces(args[0]);
    findings.insert(findings.end(), places.begin(), places.end());
    if (levels) {
        const std::vector<std::string> campaign = CampaignLevels(args[0]);
        const auto searches = datalint::CheckLevelRules(args[0], campaign);
        findings.insert(findings.end(), searches.begin(), searches.end());
        const auto rooms = datalint::CheckRoomRules(args[0], campaign);
        findings.insert(findings.end(), rooms.begin(), rooms.end());
        const auto catalogue = datalint::CheckCatalogue(args[0]);
        findings.insert(findings.end(), catalogue.begin(), catalogue.end());
    }
    if (args.size() == 3) {
        auto packed = datalint::CheckArchive(args[0], args[2]);
        findings.insert(findings.end(), packed.begin(), packed.end());
    }
    for (const auto& f : findings)
        std::printf("%s\n", datalint::ToText(f).c_str());
    std::printf("sample data: %zu finding(s)\n", findings.size());
    return findings.empty() ? 0 : 1;
}
