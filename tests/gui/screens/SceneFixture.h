#pragma once
// The stage of the scene tests: the control tests' skin and property managers, a common skin read
// from the scratch folder, and pictures served by name to the game data's image loader.
#include "Core/ImageLoader.h"
#include "engine/graphics/MemoryImage.h"
#include "engine/raster/SoftwareTriangleFillers.h"
#include "engine/toolbox/RuntimeRandom.h"
#include "library/ui/ConfigValue.h"
#include "library/ui/Skin.h"
#include "tests/Core/LogCapture.h"
#include "tests/engine/graphics/RecordingImage.h"
#include "tests/library/ui/gui/GuiFixture.h"

#include <boost/make_shared.hpp>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace scenetest {

// A memory picture of w x h filled by f(x, y) -> 0xAARRGGBB.
inline boost::shared_ptr<Engine::MemoryImage> Paint(int w, int h, const std::function<uint32_t(int, int)>& f)
{
    auto image = boost::make_shared<Engine::MemoryImage>();
    image->Create(w, h);
    uint32_t* bits = image->GetBits();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            bits[y * w + x] = f(x, y);
    image->OnBitsChanged();
    return image;
}

inline boost::shared_ptr<Engine::MemoryImage> Solid(int w, int h, uint32_t argb)
{
    return Paint(w, h, [argb](int, int) { return argb; });
}

// An image that records what is drawn onto it, and with which picture.
class SceneRecorder : public RecordingImage {
public:
    using RecordingImage::RecordingImage;

    std::vector<Engine::Image*> pictures; // one per call, beside RecordingImage::mCalls
    std::vector<std::vector<Engine::TexturedVertex>> vertices; // one per triangle call

    void Blit(
        Engine::Image* image, int x, int y, const Engine::Rect& src, const Engine::Color& color, int drawMode) override
    {
        RecordingImage::Blit(image, x, y, src, color, drawMode);
        pictures.push_back(image);
    }
    void BlitStretched(Engine::Image* image, const Engine::Rect& dest, const Engine::Rect& src,
        const Engine::Rect& clip, const Engine::Color& color, int drawMode, bool fast) override
    {
        RecordingImage::BlitStretched(image, dest, src, clip, color, drawMode, fast);
        pictures.push_back(image);
    }
    void BlitTexturedTriangles(Engine::Image* image, const Engine::TexturedVertex* v, int count,
        const Engine::Rect& clip, const Engine::Color& color, int drawMode, float tx, float ty, bool blend) override
    {
        RecordingImage::BlitTexturedTriangles(image, v, count, clip, color, drawMode, tx, ty, blend);
        mCalls.back().mFlag = drawMode == 1; // the draw mode, where the triangle count took its field
        pictures.push_back(image);
        vertices.emplace_back(v, v + 3 * count);
    }
};

class SceneTest : public guitest::GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        tovak::brakken::core::set_image_loader(
            [this](const std::string& name, bool) -> tovak::brakken::core::SharedImage {
                requested.push_back(name);
                auto found = pictures.find(name);
                return found != pictures.end() ? found->second : tovak::brakken::core::SharedImage();
            });
        Engine::SeedRuntimeRand(1);
        Engine::InitSoftwareTriangleFillers(); // as the application's start does
    }
    void TearDown() override
    {
        tovak::brakken::core::set_image_loader({});
        MakeCommonSkin("<menu/>");
        GuiTest::TearDown();
    }

    void MakeCommonSkin(const std::string& body)
    {
        mFolder.Put("common.xml", "<?xml version=\"1.0\"?>\n" + body + "\n");
        tovak::ui::Skin::set_common_skin_file(mFolder / "common.xml");
        tovak::ui::create_common_skin(&mResources);
    }

    // Pictures of the menu scene by their short name.
    void Scene(const std::string& name, boost::shared_ptr<Engine::Image> image)
    {
        pictures["data\\Gui\\Effects\\MainMenu\\" + name] = std::move(image);
    }

    std::map<std::string, tovak::brakken::core::SharedImage> pictures;
    std::vector<std::string> requested;
};

} // namespace scenetest
