/*
 * Goes through the presentations, keeps those whose title the skin knows and whose picture has or
 * gets a JPEG copy, and adds each one to the page text and to the record list in the same pass.
 * The page is built in memory and written in one piece after the loop, so a presentation that
 * drops out halfway leaves no trace in it. A file name is checked before any path for writing is
 * made from it.
 */
#include "gui/screens/ObjectsCatalogue.h"

#include "Core/ObjsSettings.h"
#include "engine/resources/ImageLib.h"
#include "library/File.h"
#include "library/FileSystem.h"
#include "library/ui/Skin.h"
#include "logic/ObjsDataManager.h"
#include "platform/CodePage.h"

#include <memory>

namespace tovak::brakken::gui {

namespace {

constexpr const char* kImages = "./images/";

// A file name from the catalogue that stays inside the pictures folder.
bool stays_inside(const std::string& file)
{
    if (file.empty() || file[0] == '/' || file[0] == '\\' || file.find(':') != std::string::npos)
        return false;
    size_t start = 0;
    while (start <= file.size()) {
        // Parts are compared whole: "a/../b" gives "a" and then ".." and is refused, while "a..b"
        // is one part and passes.
        const size_t end = file.find_first_of("/\\", start);
        const std::string part = file.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (part == "..")
            return false;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return true;
}

// The JPEG copy of the picture exists, made now when it did not.
bool jpeg_copy(const std::string& picture_path, const std::string& jpeg)
{
    // An existing copy is taken as it is, so a changed picture shows only after its old copy is
    // deleted.
    if (path_exists(jpeg.c_str()))
        return true;
    std::unique_ptr<ImageLib::Image> picture(ImageLib::GetImage(picture_path, false));
    if (!picture)
        return false;
    create_directories(kImages);
    ImageLib::WriteJPEGImage(jpeg, picture.get());
    return path_exists(jpeg.c_str());
}

std::string utf8(const std::wstring& text) { return platform::WideToUtf8(text); }

} // namespace

std::vector<CatalogueRecord> write_objects_catalogue(const logic::ObjsDataManager& objects)
{
    File out;
    if (!out.open("items.html", mode_out | mode_trunc | mode_binary))
        return {};
    tovak::ui::Skin& skin = *tovak::ui::skin();
    std::vector<CatalogueRecord> records;
    std::string html = "<BODY>\n";
    for (const auto& [name, presentation] : objects.data().presentations) {
        if (!presentation)
            continue;
        CatalogueRecord record;
        record.name = presentation->m_title_key;
        const std::string key = "menu/objs/" + record.name;
        if (!skin.has_text(key))
            continue;
        record.title = skin.text(key);
        if (skin.has_text(key + "/pair"))
            record.pair_title = skin.text(key + "/pair");
        record.file = presentation->m_file_name;
        record.picture_path = core::settings::objects_images_folder.value() + "/" + record.file;
        if (!stays_inside(record.file))
            continue;
        // The old extension stays in the name, "tree.png" becoming "./images/tree.png.jpg", so
        // pictures that differ only in extension get separate copies.
        const std::string jpeg = kImages + record.file + ".jpg";
        if (!jpeg_copy(record.picture_path, jpeg))
            continue;
        html += "Language file path: " + platform::Cp1251ToUtf8(key) + "<BR>\n";
        html += "Title: " + utf8(record.title) + "<BR>\n";
        html += "Pair title: " + utf8(record.pair_title) + "<BR>\n";
        html += "<img src=\"./images/" + platform::Cp1251ToUtf8(record.file) + ".jpg\">\n";
        html += "<BR>\n";
        records.push_back(std::move(record));
    }
    html += "</BODY>\n";
    // A short write or a failed close returns no records, even though the JPEG copies stay.
    if (out.write(html.data(), html.size()) != html.size() || !out.close())
        return {};
    return records;
}

} // namespace tovak::brakken::gui
