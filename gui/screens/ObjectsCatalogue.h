#pragma once
// The developers' catalogue of the objects that have a title: "items.html" in the current folder,
// one entry per titled presentation with its language key, title, pair title and a JPEG copy of
// its picture under "./images/" (made once).
#include <string>
#include <vector>

namespace tovak::brakken::logic {
class ObjsDataManager;
}

namespace tovak::brakken::gui {

struct CatalogueRecord {
    std::string name; // the presentation's title key
    std::wstring title;
    std::wstring pair_title; // empty when there is none
    std::string file; // the presentation's file name
    std::string picture_path; // the objects' pictures folder + "/" + file
};

// Writes "items.html" and answers its entries; none when the file cannot be written. A
// presentation whose picture cannot be loaded or copied is left out.
std::vector<CatalogueRecord> write_objects_catalogue(const logic::ObjsDataManager& objects);

} // namespace tovak::brakken::gui
