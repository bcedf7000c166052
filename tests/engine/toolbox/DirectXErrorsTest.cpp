#include "engine/toolbox/DirectXErrors.h"

#include "platform/DirectDrawTypes.h"

#include <gtest/gtest.h>

namespace {

TEST(DirectXErrorsTest, NamesAndUnknownCodes)
{
    const struct {
        uint32_t code;
        const char* text;
    } cases[] = {
        {0x887601C2u, "DDERR_SURFACELOST"}, {0x80004003u, "80004003"}, {0x00000000u, "0"}, {0x12345ABCu, "12345abc"},
        // Codes shared with COM and Windows results.
        {0x80004001u, "DDERR_UNSUPPORTED"}, {0x80004002u, "DSERR_NOINTERFACE"}, {0x80004005u, "DSERR_GENERIC"},
        {0x80040110u, "DSERR_NOAGGREGATION"}, {0x800401F0u, "DDERR_NOTINITIALIZED"}, {0x8007000Eu, "E_OUTOFMEMORY"},
        {0x80070057u, "DDERR_INVALIDPARAMS"},
        // The first and last of each family, and the codes the display and sound layers give.
        {0x88760005u, "DDERR_ALREADYINITIALIZED"}, {0x887602BBu, "DDERR_DEVICEDOESNTOWNSURFACE"},
        {0x887600E1u, "DDERR_NOEXCLUSIVEMODE"}, {0x8876021Cu, "DDERR_WASSTILLDRAWING"},
        {0x8876017Cu, "DDERR_OUTOFVIDEOMEMORY"}, {0x88760091u, "DDERR_INVALIDPIXELFORMAT"},
        {0x887602BCu, "D3DERR_BADMAJORVERSION"}, {0x88760836u, "D3DERR_NOTINBEGINSTATEBLOCK"},
        {0x88780096u, "DSERR_BUFFERLOST"}, {0x8878000Au, "DSERR_ALLOCATED"}, {0x887800AAu, "DSERR_UNINITIALIZED"},
        {0x8876000Au, "DDERR_CANNOTATTACHSURFACE"}, // the same number in another facility
    };
    for (const auto& c : cases)
        EXPECT_EQ(Engine::GetDirectXErrorText(c.code), c.text) << std::hex << c.code;
}

// Every result the display layer gives is shown by its name in the program's messages; the codes
// shared with COM results print the name the shared table gives them.
TEST(DirectXErrorsTest, EveryDisplayLayerResultPrintsItsName)
{
    namespace dd = platform::dd;
    const struct {
        dd::Result code;
        const char* name;
    } cases[] = {
#define DISPLAY_RESULT(n) {dd::n, #n}
        DISPLAY_RESULT(DDERR_UNSUPPORTED),
        {dd::DDERR_NOINTERFACE, "DSERR_NOINTERFACE"},
        {dd::DDERR_GENERIC, "DSERR_GENERIC"},
        {dd::DDERR_OUTOFMEMORY, "E_OUTOFMEMORY"},
        DISPLAY_RESULT(DDERR_NOTINITIALIZED),
        DISPLAY_RESULT(DDERR_INVALIDPARAMS),
        DISPLAY_RESULT(DDERR_INVALIDCAPS),
        DISPLAY_RESULT(DDERR_INVALIDMODE),
        DISPLAY_RESULT(DDERR_INVALIDOBJECT),
        DISPLAY_RESULT(DDERR_INVALIDPIXELFORMAT),
        DISPLAY_RESULT(DDERR_INVALIDRECT),
        DISPLAY_RESULT(DDERR_NOEXCLUSIVEMODE),
        DISPLAY_RESULT(DDERR_NOTFOUND),
        DISPLAY_RESULT(DDERR_OUTOFVIDEOMEMORY),
        DISPLAY_RESULT(DDERR_COLORKEYNOTSET),
        DISPLAY_RESULT(DDERR_SURFACEBUSY),
        DISPLAY_RESULT(DDERR_CANTLOCKSURFACE),
        DISPLAY_RESULT(DDERR_SURFACELOST),
        DISPLAY_RESULT(DDERR_SURFACENOTATTACHED),
        DISPLAY_RESULT(DDERR_VERTICALBLANKINPROGRESS),
        DISPLAY_RESULT(DDERR_WASSTILLDRAWING),
        DISPLAY_RESULT(DDERR_PRIMARYSURFACEALREADYEXISTS),
        DISPLAY_RESULT(DDERR_NOTFLIPPABLE),
        DISPLAY_RESULT(DDERR_NOTLOCKED),
        DISPLAY_RESULT(DDERR_NOTPALETTIZED),
        DISPLAY_RESULT(DDERR_UNSUPPORTEDMODE),
#undef DISPLAY_RESULT
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Engine::GetDirectXErrorText(static_cast<uint32_t>(c.code)), c.name);
    }
    EXPECT_EQ(static_cast<uint32_t>(dd::DDERR_INVALIDMODE), 0x88760078u);
}

} // namespace
