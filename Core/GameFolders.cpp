#include "Core/GameFolders.h"

#include "library/FileSystem.h"
#include "library/ui/XmlFile.h"

#include <cctype>

namespace tovak::brakken {

namespace {

// An attribute of a small start-up file, read until it gives a text.
std::string read_once(std::string& kept, const char* file, const char* key)
{
    if (kept.empty()) {
        ui::XmlFile xml;
        if (xml.load(file))
            kept = xml.get_string(key);
    }
    return kept;
}

std::string g_publisher_folder;
std::string g_language_id;
std::string g_data_folder;

// Resolves "/.." where a folder name stands before it; the first `kept` characters (a drive)
// are never removed.
void resolve_parents(std::string& text, size_t kept)
{
    size_t p = 0;
    while (text.size() >= p + 3) {
        size_t e = text.find("/..", p);
        if (e == std::string::npos)
            break;
        size_t q = e + 3;
        // A parent of a parent or of "." stays: nothing before it can be removed.
        const bool after_reference = (e == 1 && text.compare(0, 1, ".") == 0)
            || (e == 2 && text.compare(0, 2, "..") == 0) || (e > 2 && text.compare(e - 3, 3, "/..") == 0);
        if (after_reference) {
            p = q;
            continue;
        }
        if (q < text.size()) {
            // "/..name" is a name, not a parent reference.
            if (text[q] != '/') {
                p = q;
                continue;
            }
            q = e + 4;
        }
        if (e > kept) {
            --e;
            while (e > kept && text[e] != '/')
                --e;
        }
        if (text[e] == '/')
            ++e;
        text.erase(e, q - e);
        p = e > 0 ? e - 1 : 0;
    }
}

} // namespace

std::string publisher_folder() { return read_once(g_publisher_folder, "Data/publisher.xml", "path/@folder"); }

std::string language_id() { return read_once(g_language_id, "Data/language_id.xml", "language/@lang"); }

void forget_start_up_names()
{
    g_publisher_folder.clear();
    g_language_id.clear();
}

std::string normalised_data_folder(const std::string& folder, const std::string& current_folder)
{
    std::string text = folder;
    if (text.empty())
        return text;
    if (text[0] == '.')
        text = current_folder + "/" + text;
    for (char& c : text) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (c == '\\')
            c = '/';
    }
    if (text.back() != '/')
        text += '/';
    const size_t kept = text.size() > 2 && text[0] != '/' && text[1] == ':' ? 2 : 0;
    resolve_parents(text, kept);
    // Everything resolved away: the current folder, spelt so that names can follow it.
    if (text.empty())
        text = "./";
    return text;
}

void set_data_folder(const std::string& folder) { g_data_folder = normalised_data_folder(folder, current_directory()); }

const std::string& data_folder() { return g_data_folder; }

std::string data_path(const std::string& name) { return g_data_folder + name; }

} // namespace tovak::brakken
