// Checks a generated data folder: prints every finding and fails when there is one.
#include <cstdio>

#include "tools/datagen/lint/DataLint.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: sample_data_lint DATA_FOLDER\n");
    return 2;
  }
  auto findings = datalint::LintDataFolder(argv[1], datalint::StartupTable());
  for (const auto& f : findings) std::printf("%s\n", datalint::ToText(f).c_str());
  std::printf("sample data: %zu finding(s)\n", findings.size());
  return findings.empty() ? 0 : 1;
}
