// Reading throughput of the XML parser over the file layer: every item of generated 2 MB files
// (attribute-heavy and text-heavy, each in one byte per character and in UTF-16), beside pugixml
// loading the same files and visiting every node and attribute. Each case is repeated; the
// medians are compared at the end (goal: at least half of pugixml's MB/s on each file).

#include "engine/resources/XMLParser.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <pugixml.hpp>
#include <string>
#include <vector>

namespace {

constexpr size_t kTargetBytes = 2u << 20;

std::string AttributeHeavy()
{
    std::string xml = "<?xml version=\"1.0\"?>\n<objects>\n";
    for (int i = 0; xml.size() < kTargetBytes; ++i) {
        xml += "  <obj name=\"object_" + std::to_string(i) + "\" x=\"" + std::to_string(i % 800) + "\" y=\""
            + std::to_string(i % 600) + "\" image=\"data/images/obj" + std::to_string(i % 97)
            + ".png\" takeable=\"true\" rows=\"1\" junction=\"12.5;7.25\"/>\n";
        if (i % 10 == 9)
            xml += "  <group id=\"g" + std::to_string(i) + "\"><item key=\"k\" value=\"v &amp; w\"/></group>\n";
    }
    return xml + "</objects>\n";
}

std::string TextHeavy()
{
    std::string xml = "<?xml version=\"1.0\"?>\n<texts>\n";
    for (int i = 0; xml.size() < kTargetBytes; ++i)
        xml += "  <text id=\"t" + std::to_string(i)
            + "\">The quick brown fox jumps over the lazy dog, and then it rests beside the river\n"
              "    for a while; the dog, &quot;lazy&quot; as ever, does not follow it.</text>\n";
    return xml + "</texts>\n";
}

// Little-endian UTF-16 with its byte-order mark (the texts are ASCII).
std::string Utf16(const std::string& text)
{
    std::string out = "\xFF\xFE";
    for (char c : text) {
        out.push_back(c);
        out.push_back('\0');
    }
    return out;
}

struct Files {
    std::filesystem::path folder;
    std::map<std::string, std::pair<std::string, size_t>> byName; // path, size

    Files()
    {
        folder = std::filesystem::temp_directory_path() / "brakken-xml-bench";
        std::filesystem::create_directories(folder);
        Put("attributes", AttributeHeavy());
        Put("text", TextHeavy());
        Put("attributes16", Utf16(AttributeHeavy()));
        Put("text16", Utf16(TextHeavy()));
    }
    ~Files()
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    void Put(const std::string& name, const std::string& bytes)
    {
        const std::string path = (folder / (name + ".xml")).string();
        std::ofstream(path, std::ios::binary) << bytes;
        byName[name] = {path, bytes.size()};
    }
};

Files& TheFiles()
{
    static Files files;
    return files;
}

void CountBytes(benchmark::State& state, size_t bytes)
{
    state.counters["MB/s"]
        = benchmark::Counter(double(bytes) * double(state.iterations()) / 1e6, benchmark::Counter::kIsRate);
}

void BM_Ours(benchmark::State& state, const std::string& name)
{
    const auto& [path, size] = TheFiles().byName.at(name);
    Engine::XMLElement element;
    for (auto _ : state) {
        Engine::XMLParser parser;
        if (!parser.OpenFile(path)) {
            state.SkipWithError("cannot open");
            return;
        }
        size_t seen = 0;
        while (parser.NextElement(&element)) {
            seen += element.mValue.size();
            for (const auto& attribute : element.mAttributes)
                seen += attribute.second.size();
        }
        if (parser.HasFailed()) {
            state.SkipWithError("parse error");
            return;
        }
        benchmark::DoNotOptimize(seen);
    }
    CountBytes(state, size);
}

size_t Visit(const pugi::xml_node& node)
{
    size_t seen = std::char_traits<char>::length(node.name()) + std::char_traits<char>::length(node.value());
    for (const pugi::xml_attribute& attribute : node.attributes())
        seen += std::char_traits<char>::length(attribute.value());
    for (const pugi::xml_node& child : node.children())
        seen += Visit(child);
    return seen;
}

void BM_Pugixml(benchmark::State& state, const std::string& name)
{
    const auto& [path, size] = TheFiles().byName.at(name);
    for (auto _ : state) {
        pugi::xml_document document;
        if (!document.load_file(path.c_str(), pugi::parse_default | pugi::parse_declaration)) {
            state.SkipWithError("pugixml cannot load");
            return;
        }
        benchmark::DoNotOptimize(Visit(document));
    }
    CountBytes(state, size);
}

const char* const kCases[] = {"attributes", "text", "attributes16", "text16"};

// Keeps the median rate of every case so the ratios can be printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            auto it = run.counters.find("MB/s");
            if (!run.error_occurred && run.run_type == Run::RT_Aggregate && run.aggregate_name == "median"
                && it != run.counters.end())
                mRates[run.run_name.function_name] = it->second.value;
        }
    }

    void PrintRatios() const
    {
        auto rate = [this](const std::string& name) {
            auto it = mRates.find(name);
            return it == mRates.end() ? 0.0 : it->second;
        };
        std::printf("\n%-14s %12s %12s %14s\n", "file", "ours MB/s", "pugixml", "ours/pugixml");
        for (const char* name : kCases) {
            const double ours = rate(std::string("BM_Ours/") + name), pugi = rate(std::string("BM_Pugixml/") + name);
            std::printf("%-14s %12.1f %12.1f %14.2f\n", name, ours, pugi, pugi > 0.0 ? ours / pugi : 0.0);
        }
        std::printf("\nGoal: at least 0.50 of pugixml's throughput on each file (medians).\n");
    }

private:
    std::map<std::string, double> mRates;
};

} // namespace

int main(int argc, char** argv)
{
    // The repetitions of all cases are interleaved, so that a busy moment of the machine does not
    // fall on one side of a comparison only.
    std::vector<char*> args(argv, argv + argc);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, interleave);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    for (const char* name : kCases) {
        benchmark::RegisterBenchmark((std::string("BM_Ours/") + name).c_str(), BM_Ours, std::string(name))
            ->Repetitions(9)
            ->ReportAggregatesOnly(true)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("BM_Pugixml/") + name).c_str(), BM_Pugixml, std::string(name))
            ->Repetitions(9)
            ->ReportAggregatesOnly(true)
            ->Unit(benchmark::kMillisecond);
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
