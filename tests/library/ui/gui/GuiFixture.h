#pragma once
// The stage of the control tests: the two property managers, a skin read from a scratch folder,
// and a resource manager into which tests put images and fonts by id.
#include "engine/graphics/Graphics.h"
#include "engine/graphics/MemoryImage.h"
#include "engine/graphics/TestFont.h"
#include "engine/resources/ResourceManager.h"
#include "library/ui/Skin.h"
#include "library/ui/UiPropertyManager.h"
#include "tests/platform/ScratchFolder.h"
#include "tests/support/GoldenImage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace guitest {

class TestResources : public Engine::ResourceManager {
public:
    TestResources() : Engine::ResourceManager(nullptr) { }

    // A w x h image filled with the colour (transparent black for 0), owned by the manager.
    Engine::MemoryImage* AddImage(const std::string& id, int width, int height, uint32_t argb = 0xFFFFFFFF)
    {
        auto* image = new Engine::MemoryImage();
        image->Create(width, height);
        uint32_t* bits = image->GetBits();
        for (int i = 0; i < width * height; ++i)
            bits[i] = argb;
        image->OnBitsChanged();
        auto res = std::make_unique<ImageRes>();
        res->mId = id;
        res->mImage.SetUnshared(image);
        mImageMap[id] = std::move(res);
        return image;
    }

    Engine::TestFont* AddFont(const std::string& id)
    {
        auto* font = new Engine::TestFont();
        auto res = std::make_unique<FontRes>();
        res->mId = id;
        res->mFont = font;
        mFontMap[id] = std::move(res);
        return font;
    }
};

// The skin of a test, from files in the scratch folder. The skin file's one outermost element
// starts the keys ("<menu><ok/></menu>" gives "menu/ok"); the language file likewise:
// "<menu><ok>OK</ok></menu>" gives the text of "menu/ok".
inline tovak::ui::Skin& MakeSkinIn(platform::test::ScratchFolder& folder, Engine::ResourceManager* resources,
    const std::string& body, const std::string& texts = "")
{
    tovak::ui::Skin::set_resources_file(folder / "none.xml");
    folder.Put("skin.xml", "<?xml version=\"1.0\"?>\n" + body + "\n");
    folder.Put("texts.xml", "<?xml version=\"1.0\"?>\n" + (texts.empty() ? std::string("<texts/>") : texts) + "\n");
    tovak::ui::Skin::set_skin_file(folder / "skin.xml");
    tovak::ui::Skin::set_language_file(folder / "texts.xml");
    tovak::ui::create_skin(resources);
    return *tovak::ui::skin();
}

// Destroys the skin and gives the skin settings back their defaults.
inline void DropSkin()
{
    tovak::ui::destroy_skin();
    tovak::ui::Skin::set_resources_file("properties/resources.xml");
    tovak::ui::Skin::set_skin_file("");
    tovak::ui::Skin::set_language_file("");
}

class GuiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        tovak::ui::set_language_property_manager(&mLanguage);
        tovak::ui::set_common_property_manager(&mCommon);
        tovak::ui::Skin::set_resources_file(mFolder / "none.xml");
    }
    void TearDown() override
    {
        DropSkin();
        tovak::ui::set_language_property_manager(nullptr);
        tovak::ui::set_common_property_manager(nullptr);
    }

    tovak::ui::Skin& MakeSkin(const std::string& body, const std::string& texts = "")
    {
        return MakeSkinIn(mFolder, &mResources, body, texts);
    }

    static TestSupport::Picture PictureOf(Engine::MemoryImage& image)
    {
        return {image.GetBits(), image.mWidth, image.mHeight, image.mWidth * 4};
    }

    tovak::ui::UiPropertyManager mLanguage;
    tovak::ui::UiPropertyManager mCommon;
    platform::test::ScratchFolder mFolder;
    TestResources mResources;
};

} // namespace guitest
