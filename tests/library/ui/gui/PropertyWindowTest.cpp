// The property window link: the order of its entry-point lookups and calls with a fake library,
// showing only while the library says it is ready, and silence without a library.
#include "library/ui/gui/PropertyWindow.h"

#include "library/ui/UiPropertyManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace tovak::ui;

// The fake entry points and FakeModule write each lookup and call into one shared list, so a
// single comparison checks the order of both. PropertyWindowLink gets the module from a loader
// passed to it, and g_inited decides what the module answers about being ready. Both globals
// outlive a test and are reset at the start of the one that uses them.
std::vector<std::string> g_calls;
bool g_inited = false;

void SetCommon(UiPropertyManager* m) { g_calls.push_back(m ? "common" : "common null"); }
// The suffix is appended even when the manager is null, so it must not be a null pointer. An empty
// one leaves "language null " with a trailing space.
void SetLanguage(UiPropertyManager* m, const char* suffix)
{
    g_calls.push_back(std::string(m ? "language " : "language null ") + suffix);
}
void Show() { g_calls.push_back("show"); }
void Hide() { g_calls.push_back("hide"); }
bool Inited()
{
    g_calls.push_back("inited");
    return g_inited;
}

class FakeModule : public platform::LoadedLibrary {
public:
    void* symbol(const std::string& name) override
    {
        g_calls.push_back("lookup " + name);
        if (name == "set_common_property_manager")
            return reinterpret_cast<void*>(&SetCommon);
        if (name == "set_language_property_manager")
            return reinterpret_cast<void*>(&SetLanguage);
        if (name == "show_property_wnd")
            return reinterpret_cast<void*>(&Show);
        if (name == "hide_property_wnd")
            return reinterpret_cast<void*>(&Hide);
        // Any name not matched above gets Inited, so a misspelt lookup would show up only in the
        // logged names.
        return reinterpret_cast<void*>(&Inited);
    }
};

TEST(PropertyWindowLink, LooksUpHandsOverAndShowsOnlyWhenReady)
{
    g_calls.clear();
    g_inited = false;
    int loads = 0;
    // Declared outside the block so that it outlives the link, which was given its address.
    UiPropertyManager manager;
    {
        PropertyWindowLink link([&](const std::string& name) -> std::unique_ptr<platform::LoadedLibrary> {
            ++loads;
            EXPECT_EQ(name, "property_wnd");
            return std::make_unique<FakeModule>();
        });
        link.set_common_manager(&manager);
        link.set_language_manager(&manager, "_de");
        link.show_property_window();
        EXPECT_FALSE(link.is_property_window_shown());
        g_inited = true;
        link.show_property_window();
        EXPECT_TRUE(link.is_property_window_shown());
        link.hide_property_window();
        EXPECT_FALSE(link.is_property_window_shown());
    }
    EXPECT_EQ(loads, 1);
    // The first request to show finds the library not ready and leaves no "show" behind. The two
    // null entries at the end come from the link's destruction, which withdraws both managers.
    const std::vector<std::string> expected = {"lookup set_common_property_manager", "common",
        "lookup set_language_property_manager", "language _de", "lookup show_property_wnd", "lookup hide_property_wnd",
        "lookup inited_property_wnd", "inited", "inited", "show", "inited", "hide", "common null", "language null "};
    EXPECT_EQ(g_calls, expected);
}

TEST(PropertyWindowLink, WithTheSystemLoaderNothingHappens)
{
    // The system loader gives no module for this name, so the link below has nothing to call and
    // stays hidden.
    EXPECT_EQ(platform::load_library("property_wnd"), nullptr);
    PropertyWindowLink link;
    link.show_property_window();
    EXPECT_FALSE(link.is_property_window_shown());
    link.hide_property_window();
}

} // namespace
