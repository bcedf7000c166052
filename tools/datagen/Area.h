#pragma once
// What one area of the generator produces: its files under data/, its blocks of the skins, the
// texts and the manifests, and a note of every picture for the contact sheet.
#include "tools/datagen/Canvas.h"
#include "tools/datagen/Xml.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace datagen {

struct PictureNote {
    std::string path; // below data/, with extension
    int width = 0, height = 0;
    Canvas thumbnail;
};

class Area {
public:
    Area(std::string name, std::filesystem::path dataFolder, std::filesystem::path workFolder);

    const std::string& Name() const { return mName; }
    // Writes data/<path>.jpg when the picture is opaque, data/<path>.png (RGBA) otherwise; returns
    // the file's path below data/. `path` is lower case, without extension.
    std::string Picture(const std::string& path, const Canvas& canvas);
    // Paints a picture later, side by side with the area's other deferred pictures (`Finish`).
    void Picture(const std::string& path, std::function<Canvas()> paint);
    // Paints and writes the deferred pictures, in the order they were asked for.
    void Finish();
    // Writes data/<path> as given.
    void File(const std::string& path, const std::string& bytes);
    // Encodes mono or interleaved stereo samples (-1..1) to data/<path>.ogg through oggenc; the
    // intermediate WAV stays in the work folder.
    void Sound(const std::string& path, const std::vector<float>& samples, int rate, int channels, float quality);
    std::filesystem::path WorkFile(const std::string& name) const;

    XmlNode skin; // skin_en.xml, root "menu"
    XmlNode commonSkin; // common_skin.xml, root "menu"
    XmlNode texts; // en.xml, root "menu"
    std::vector<ManifestSection> resources; // resources.xml
    std::vector<ManifestSection> languageResources; // resources_en.xml
    std::vector<PictureNote> pictures;
    // Pictures for the contact sheet only (a scene put together as the game shows it).
    std::vector<Canvas> previews;

private:
    std::vector<std::pair<std::string, std::function<Canvas()>>> mDeferred;
    std::string mName;
    std::filesystem::path mData, mWork;
};

// Image files with fixed settings and no time stamps, so the same picture gives the same bytes.
void WritePng(const std::filesystem::path& file, const Canvas& canvas);
Canvas ReadPng(const std::filesystem::path& file);
void WriteJpeg(const std::filesystem::path& file, const Canvas& canvas);
void WriteWav(const std::filesystem::path& file, const std::vector<float>& samples, int rate, int channels);

} // namespace datagen
