// The skin's module-wide settings: their first values and their setters.
#include "library/ui/SkinSettings.h"

#include "library/ui/PathManager.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using tovak::ui::SkinSettings;

TEST(SkinSettings, StartWithTheirDefaultsAndTakeWhatIsSet)
{
    // The six rows go through one loop because the setters and getters fit plain function
    // pointers, with no object behind them.
    struct Setting {
        const char* what;
        void (*set)(const std::string&);
        const std::string& (*get)();
        const char* first;
    };
    const Setting settings[] = {
        {"skin file", SkinSettings::set_skin_file, SkinSettings::skin_file, ""},
        {"common skin file", SkinSettings::set_common_skin_file, SkinSettings::common_skin_file, ""},
        {"suffix", SkinSettings::set_suffix, SkinSettings::suffix, ""},
        {"language file", SkinSettings::set_language_file, SkinSettings::language_file, ""},
        {"resources file", SkinSettings::set_resources_file, SkinSettings::resources_file, "properties/resources.xml"},
        {"data folder", SkinSettings::set_data_folder, SkinSettings::data_folder, "data/"},
    };
    // Before any setter: an empty suffix leaves the redirection's separator on its own.
    EXPECT_EQ(tovak::ui::PathManager().resolve("data/images/a.png"), "data//images/a.png");
    for (const Setting& s : settings)
        EXPECT_EQ(s.get(), s.first) << s.what;
    // All six are set before one is read back, each to its own text such as "suffix.xml", so two
    // settings sharing one storage would show.
    for (const Setting& s : settings)
        s.set(std::string(s.what) + ".xml");
    for (const Setting& s : settings)
        EXPECT_EQ(s.get(), std::string(s.what) + ".xml") << s.what;
    // The suffix set above lands between "data/" and the lowercased rest of the path.
    EXPECT_EQ(tovak::ui::PathManager().resolve("Data/Images/A.png"), "data/suffix.xml/images/a.png");
    // The values are module-wide and outlive this test, so the first ones go back for the tests
    // that run after it.
    for (const Setting& s : settings)
        s.set(s.first);
}

} // namespace
