// Checks a generated data folder: prints every finding and fails when there is one. With an
// archive, also reads every file of the folder back through the game's file layer from the
// archive alone.
#include "tools/datagen/lint/DataLint.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 2 && !(argc == 4 && std::string(argv[2]) == "--pak")) {
        std::fprintf(stderr, "usage: sample_data_lint DATA_FOLDER [--pak ARCHIVE]\n");
        return 2;
    }
    std::vector<datalint::Required> table = datalint::StartupTable();
    const std::vector<datalint::Required>& objects = datalint::ObjectPicturesTable();
    table.insert(table.end(), objects.begin(), objects.end());
    const std::vector<datalint::Required>& field = datalint::FieldPicturesTable();
    table.insert(table.end(), field.begin(), field.end());
    auto findings = datalint::LintDataFolder(argv[1], table);
    const auto places = datalint::CheckLevelPlaces(argv[1]);
    findings.insert(findings.end(), places.begin(), places.end());
    if (argc == 4) {
        auto packed = datalint::CheckArchive(argv[1], argv[3]);
        findings.insert(findings.end(), packed.begin(), packed.end());
    }
    for (const auto& f : findings)
        std::printf("%s\n", datalint::ToText(f).c_str());
    std::printf("sample data: %zu finding(s)\n", findings.size());
    return findings.empty() ? 0 : 1;
}
