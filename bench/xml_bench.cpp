// The XML parser over the file layer reading every item of a file, beside pugixml loading the
// same file and visiting every node and attribute, in turns within each repetition: generated
// 2 MB files (attribute-heavy and text-heavy) of one byte a character and in UTF-16, and the
// XML files of the sample data one after the other. A UTF-16 file is also held against pugixml
// reading the same characters one byte each ("pugixml_chars"): pugixml turns UTF-16 into UTF-8
// before it parses, so the file's own ratio counts its conversion, not the parsing.

#include "RunWithRatios.h"
#include "engine/resources/XMLParser.h"

#include <filesystem>
#include <fstream>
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

// The generated files, in a folder of this run's own.
struct Files {
    Bench::TempFolder mFolder{"brakken-xml-bench"};
    std::string Put(const std::string& name, const std::string& bytes)
    {
        std::string path = (mFolder.Path() / (name + ".xml")).string();
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
};

Files& TheFiles()
{
    static Files files;
    return files;
}

// Every item of the files, with the length of every text (so that none is left unread).
size_t ReadOurs(const std::vector<std::string>& paths)
{
    size_t seen = 0;
    Engine::XMLElement element;
    for (const std::string& path : paths) {
        Engine::XMLParser parser;
        if (!parser.OpenFile(path))
            return 0;
        while (parser.NextElement(&element)) {
            seen += element.mValue.size();
            for (const auto& attribute : element.mAttributes)
                seen += attribute.second.size();
        }
        if (parser.HasFailed())
            return 0;
    }
    return seen;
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

size_t ReadPugixml(const std::vector<std::string>& paths)
{
    size_t seen = 0;
    for (const std::string& path : paths) {
        pugi::xml_document document;
        if (!document.load_file(path.c_str(), pugi::parse_default | pugi::parse_declaration))
            return 0;
        seen += Visit(document);
    }
    return seen;
}

void Contest(benchmark::State& state, const std::vector<std::string>& paths, const std::vector<std::string>& sameChars)
{
    if (ReadOurs(paths) == 0 || ReadPugixml(paths) == 0) {
        state.SkipWithError("a file cannot be read");
        return;
    }
    std::vector<Bench::Contender> sides = {{"ours", [&] { benchmark::DoNotOptimize(ReadOurs(paths)); }},
        {"pugixml", [&] { benchmark::DoNotOptimize(ReadPugixml(paths)); }}};
    if (!sameChars.empty())
        sides.push_back({"pugixml_chars", [&] { benchmark::DoNotOptimize(ReadPugixml(sameChars)); }});
    // At least half of pugixml's speed: at most twice its time.
    Bench::Contest(state, sides, {{sameChars.empty() ? "pugixml" : "pugixml_chars", 2.0}});
}

void BM_Attributes(benchmark::State& state)
{
    static std::string path = TheFiles().Put("attributes", AttributeHeavy());
    Contest(state, {path}, {});
}

void BM_Text(benchmark::State& state)
{
    static std::string path = TheFiles().Put("text", TextHeavy());
    Contest(state, {path}, {});
}

void BM_Attributes16(benchmark::State& state)
{
    static std::string path = TheFiles().Put("attributes16", Utf16(AttributeHeavy()));
    static std::string narrow = TheFiles().Put("attributes8", AttributeHeavy());
    Contest(state, {path}, {narrow});
}

void BM_Text16(benchmark::State& state)
{
    static std::string path = TheFiles().Put("text16", Utf16(TextHeavy()));
    static std::string narrow = TheFiles().Put("text8", TextHeavy());
    Contest(state, {path}, {narrow});
}

// The game's own files: every XML file of the sample data, as read one after the other.
void BM_SampleData(benchmark::State& state)
{
    static std::vector<std::string> paths = [] {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(BRAKKEN_SAMPLE_DATA))
            if (entry.is_regular_file() && entry.path().extension() == ".xml")
                found.push_back(entry.path().string());
        return found;
    }();
    if (paths.empty()) {
        state.SkipWithError("no sample data (build the target sample_data)");
        return;
    }
    state.counters["files"] = double(paths.size());
    Contest(state, paths, {});
}

BENCHMARK(BM_Attributes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Text)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Attributes16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Text16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SampleData)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return Bench::RunWithRatios(argc, argv); }
