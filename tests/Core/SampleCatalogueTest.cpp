#include "Core/CursorManager.h"
#include "Core/ObjsDataReader.h"
#include "LogCapture.h"
#include "engine/graphics/MemoryImage.h"
#include "engine/resources/ImageLib.h"
#include "library/ui/Config.h"

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>
#include <filesystem>
#include <memory>

using namespace tovak::brakken;

namespace {

// The generated data folder's parent as the current folder, pictures read from their files as
// the game reads them, every setting at its first value.
class SampleCatalogueTest : public ::testing::Test {
protected:
    SampleCatalogueTest() : m_previous(std::filesystem::current_path())
    {
        tovak::ui::app_config().refresh_values();
        std::filesystem::current_path(std::filesystem::path(BRAKKEN_DATA_FOLDER).parent_path());
        core::set_image_loader([this](const std::string& file, bool) {
            ++m_loads;
            std::unique_ptr<ImageLib::Image> read(ImageLib::GetImage(file));
            if (!read)
                return core::SharedImage();
            auto image = boost::make_shared<Engine::MemoryImage>();
            image->SetBits(read->GetBits(), read->GetWidth(), read->GetHeight());
            return core::SharedImage(image);
        });
    }
    ~SampleCatalogueTest() override
    {
        core::set_image_loader({});
        std::filesystem::current_path(m_previous);
    }

    std::filesystem::path m_previous;
    int m_loads = 0;
};

TEST_F(SampleCatalogueTest, TheCatalogueAndTheCursorsLoadWithoutAnError)
{
    coretest::LogCapture log;
    core::ObjsDataReader reader;
    reader.reload(true);
    EXPECT_EQ(reader.objects().data().objects.size(), 6u);
    EXPECT_TRUE(reader.objects().presentation("candlestick")->m_light_source);
    for (const auto& [name, object] : reader.objects().data().objects) {
        for (const std::string& presentation : object->presentation_names())
            EXPECT_TRUE(reader.get_object_image(presentation, true)) << name << ": " << presentation;
    }
    for (const auto& [name, shadow] : reader.objects().data().shadows)
        EXPECT_TRUE(reader.get_shadow_image(name, true)) << name;

    CursorManager cursors;
    cursors.set_custom_cursors(true);
    for (int kind = 0; kind <= 12; ++kind) {
        cursors.set_cursor(kind);
        ASSERT_TRUE(cursors.current_cursor()) << kind;
        EXPECT_TRUE(cursors.current_cursor()->image) << CursorManager::cursor_name(kind);
    }
    EXPECT_EQ(log.text(), "");
}

} // namespace
