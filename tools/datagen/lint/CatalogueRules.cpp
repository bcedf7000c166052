// The check of the objects catalogue as the rooms draw from it: the kinds of scenery and of things
// a task may ask for are counted by their pictures (two kinds drawing one picture are one thing
// to the eye), and every two of them are compared by their outlines, so that a picture recoloured
// under another name is found.
#include "tools/datagen/lint/CatalogueRules.h"

#include "engine/resources/ImageLib.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>

namespace datalint {

namespace fs = std::filesystem;

namespace {

// Solid enough to be the thing itself: a soft shadow stays below it.
constexpr uint32_t kSolidAlpha = 160;

// Rounds to the nearest whole percent for the messages, so 0.934 reads "93%"; a shading may be
// negative, and the buffer has room for the sign.
std::string Percent(float share)
{
    char text[16];
    std::snprintf(text, sizeof text, "%d%%", static_cast<int>(std::lround(share * 100.0f)));
    return text;
}

} // namespace

Outline OutlineOf(const uint32_t* pixels, int width, int height)
{
    // The box starts inside out, so the first solid pixel sets all four sides, and x1 still at -1
    // after the scan means that none was found.
    int x0 = width, y0 = height, x1 = -1, y1 = -1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if ((pixels[size_t(y) * width + x] >> 24) >= kSolidAlpha) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    Outline outline;
    if (x1 < 0)
        return outline;
    const int w = x1 - x0 + 1, h = y1 - y0 + 1;
    outline.aspect = static_cast<float>(w) / static_cast<float>(h);
    outline.solid.resize(size_t(kOutline) * kOutline);
    outline.light.resize(size_t(kOutline) * kOutline);
    for (int gy = 0; gy < kOutline; ++gy)
        for (int gx = 0; gx < kOutline; ++gx) {
            // Each cell samples the pixel at its centre in the box: with w = 48 the columns read
            // x0 + 1, x0 + 3 and so on up to x0 + 47. As 2 * gx + 1 stays below 2 * kOutline, the
            // offset stays below w, and a box narrower than the grid merely reads some pixels more
            // than once.
            const int x = x0 + (2 * gx + 1) * w / (2 * kOutline), y = y0 + (2 * gy + 1) * h / (2 * kOutline);
            const uint32_t pixel = pixels[size_t(y) * width + x];
            const size_t cell = size_t(gy) * kOutline + gx;
            outline.solid[cell] = (pixel >> 24) >= kSolidAlpha;
            const float r = static_cast<float>((pixel >> 16) & 255), g = static_cast<float>((pixel >> 8) & 255),
                        b = static_cast<float>(pixel & 255);
            // Weighing the channels into one lightness drops the hue. Cells that are not solid get
            // a value too; Shading leaves them out by their solid flag.
            outline.light[cell] = (0.299f * r + 0.587f * g + 0.114f * b) / 255.0f;
        }
    return outline;
}

float Likeness(const Outline& a, const Outline& b)
{
    if (a.solid.empty() || b.solid.empty() || a.solid.size() != b.solid.size())
        return 0.0f;
    // Both outlines were stretched to the same square grid, where a long thing and a round one
    // could look alike, so the proportions are compared first. Aspects 1.0 and 1.25 give 0; 1.0
    // and 1.15 go on.
    if (std::max(a.aspect, b.aspect) > 1.2f * std::min(a.aspect, b.aspect))
        return 0.0f;
    size_t both = 0, either = 0;
    for (size_t i = 0; i < a.solid.size(); ++i) {
        both += a.solid[i] && b.solid[i];
        either += a.solid[i] || b.solid[i];
    }
    // Cells solid in both over cells solid in either: 450 of 480 give about 0.94.
    return either ? static_cast<float>(both) / static_cast<float>(either) : 0.0f;
}

float Shading(const Outline& a, const Outline& b)
{
    if (a.light.size() != b.light.size())
        return 0.0f;
    // One pass gathers the sums from which both variances and the covariance follow, without a
    // pass for the means first.
    double n = 0, sa = 0, sb = 0, saa = 0, sbb = 0, sab = 0;
    for (size_t i = 0; i < a.light.size(); ++i)
        if (a.solid[i] && b.solid[i]) {
            const double la = a.light[i], lb = b.light[i];
            n += 1;
            sa += la;
            sb += lb;
            saa += la * la;
            sbb += lb * lb;
            sab += la * lb;
        }
    if (n < 2)
        return 0.0f;
    const double va = saa - sa * sa / n, vb = sbb - sb * sb / n, cov = sab - sa * sb / n;
    // Evenly lit cells have next to no variance, and dividing by it would give noise or no number
    // at all.
    if (va <= 1e-9 || vb <= 1e-9)
        return 0.0f;
    // A correlation ignores overall brightness and contrast: 0.2, 0.4, 0.6 against 0.5, 0.6, 0.7
    // gives 1, which is how a recoloured picture shows.
    return static_cast<float>(cov / std::sqrt(va * vb));
}

std::vector<Finding> CheckCatalogue(const fs::path& data, const CatalogueRules& rules)
{
    std::vector<Finding> findings;
    const std::map<std::string, StandingPicture> pictures = ReadStandingPictures(data, findings);
    // Each picture once, with the first kind drawing it and whether it is scenery or a thing.
    struct Drawn {
        std::string kind;
        bool scenery;
    };
    std::map<std::string, Drawn> drawn;
    for (const auto& [name, picture] : pictures) {
        const bool scenery = picture.group == "Clutter";
        const bool thing = !scenery && picture.randomable && picture.takeable && !picture.item
            && picture.group != "Differences" && !picture.title.empty();
        // The first kind to bring a picture keeps it, and the kinds come sorted by name, so two
        // kinds drawing one file count once, under the name that sorts first.
        if ((scenery || thing) && !picture.file_name.empty())
            drawn.emplace(picture.file_name, Drawn{name, scenery});
    }
    size_t scenery = 0, things = 0;
    for (const auto& [file, kind] : drawn)
        ++(kind.scenery ? scenery : things);
    if (scenery < rules.min_scenery)
        findings.push_back({"logic/objects", "Clutter",
            std::to_string(scenery) + " picture(s) of scenery; the rooms need at least "
                + std::to_string(rules.min_scenery) + " kinds to be filled each with its own"});
    if (things < rules.min_things)
        findings.push_back({"logic/objects", "Things",
            std::to_string(things) + " picture(s) of takeable things a task may ask for; the rooms need at least "
                + std::to_string(rules.min_things)});

    std::vector<std::pair<std::string, Outline>> outlines;
    for (const auto& [file, kind] : drawn) {
        const fs::path path = data / "gui/objects" / (file + ".png");
        std::unique_ptr<ImageLib::Image> image(
            fs::is_regular_file(path) ? ImageLib::GetImage(path.string(), false) : nullptr);
        if (!image) // a missing picture is the objects table's finding
            continue;
        Outline outline = OutlineOf(image->GetBits(), image->GetWidth(), image->GetHeight());
        if (outline.solid.empty()) {
            findings.push_back({"gui/objects/" + file + ".png", kind.kind, "draws nothing solid"});
            continue;
        }
        outlines.emplace_back(file, std::move(outline));
    }
    // Scenery and things are compared together, each pair once. The outlines are sorted by file
    // name, so the finding falls on the later file and names the earlier one's kind.
    for (size_t i = 0; i < outlines.size(); ++i)
        for (size_t j = i + 1; j < outlines.size(); ++j) {
            const float likeness = Likeness(outlines[i].second, outlines[j].second);
            if (likeness < rules.max_likeness)
                continue;
            // A shared shape alone is no finding; only a pair whose shading also agrees is
            // reported.
            const float shading = Shading(outlines[i].second, outlines[j].second);
            if (shading >= rules.max_shading)
                findings.push_back({"gui/objects/" + outlines[j].first + ".png", drawn.at(outlines[j].first).kind,
                    "the picture of \"" + drawn.at(outlines[i].first).kind + "\" recoloured (outlines "
                        + Percent(likeness) + " alike, shading " + Percent(shading)
                        + "): one thing under two names, not a kind of its own"});
        }
    return findings;
}

} // namespace datalint
