// The JPEG-2000 codec module: loading by name, its entry points and its file entry.
#include "platform/J2kCodec.h"

#include "J2kTestEncoder.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

namespace {

// The test ends by freeing the module, and withheld entry points are restored before that, so the
// next test starts from a full set.
TEST(J2kCodec, ModuleIsFoundByItsNameOnly)
{
    // Any other file name gives null, while the right one matches in any case: here it is in mixed
    // case, in the next test all small.
    EXPECT_EQ(platform::LoadJ2kCodecLibrary("other.dll"), nullptr);
    platform::J2kModule* module = platform::LoadJ2kCodecLibrary("J2K-Codec.DLL");
    ASSERT_NE(module, nullptr);
    // The number after each @ is the stdcall count of argument bytes, four for each argument:
    // _J2K_GetInfo@16 takes the image and three output pointers. The suffix is part of the name
    // looked up.
    for (const char* name :
        {"_J2K_getVersion@0", "_J2K_OpenCustom@8", "_J2K_OpenFile@4", "_J2K_Close@4", "_J2K_GetInfo@16",
            "_J2K_GetResolutionDimensions@16", "_J2K_Decode@20", "_J2K_getLastError@0", "_J2K_getErrorStr@4"})
        EXPECT_NE(platform::GetJ2kProcAddress(module, name), nullptr) << name;
    EXPECT_EQ(platform::GetJ2kProcAddress(module, "_J2K_Other@0"), nullptr);
    // Withholding takes no module, only a name. Without the restore below, the next test could get
    // null for the same entry point and then call it.
    platform::WithholdJ2kEntryPoint("_J2K_Close@4");
    EXPECT_EQ(platform::GetJ2kProcAddress(module, "_J2K_Close@4"), nullptr);
    platform::RestoreJ2kEntryPoints();
    auto version
        = reinterpret_cast<platform::J2kGetVersionFn>(platform::GetJ2kProcAddress(module, "_J2K_getVersion@0"));
    EXPECT_GE(version(), 0x120000);
    platform::FreeJ2kCodecLibrary(module);
    // The released handle is passed on purpose: a lookup through it must answer null and not the
    // old entry point.
    EXPECT_EQ(platform::GetJ2kProcAddress(module, "_J2K_getVersion@0"), nullptr);
}

TEST(J2kCodec, OpensFilesAndReportsSizesAndErrors)
{
    platform::J2kModule* module = platform::LoadJ2kCodecLibrary("j2k-codec.dll");
    auto openFile = reinterpret_cast<platform::J2kOpenFileFn>(platform::GetJ2kProcAddress(module, "_J2K_OpenFile@4"));
    auto close = reinterpret_cast<platform::J2kCloseFn>(platform::GetJ2kProcAddress(module, "_J2K_Close@4"));
    auto info = reinterpret_cast<platform::J2kGetInfoFn>(platform::GetJ2kProcAddress(module, "_J2K_GetInfo@16"));
    auto levels = reinterpret_cast<platform::J2kGetResolutionDimensionsFn>(
        platform::GetJ2kProcAddress(module, "_J2K_GetResolutionDimensions@16"));
    auto lastError
        = reinterpret_cast<platform::J2kGetLastErrorFn>(platform::GetJ2kProcAddress(module, "_J2K_getLastError@0"));
    auto errorText
        = reinterpret_cast<platform::J2kGetErrorStrFn>(platform::GetJ2kProcAddress(module, "_J2K_getErrorStr@4"));

    platform::test::ScratchFolder folder;
    folder.Put("pic.jp2", platform::test::EncodeJpeg2000(std::vector<uint32_t>(10 * 7, 0xFF336699), 10, 7, 3, true));
    folder.Put("bad.j2k", std::string(64, '\x5A'));

    void* image = openFile((folder / "pic.jp2").c_str());
    ASSERT_NE(image, nullptr);
    int w = 0, h = 0, components = 0;
    EXPECT_EQ(info(image, &w, &h, &components), 0);
    EXPECT_EQ(w, 10);
    EXPECT_EQ(h, 7);
    EXPECT_EQ(components, 3);
    // Level 1 halves each side and rounds up: 10 gives 5, and 7 gives 4, not 3. The fixture is
    // encoded with a single resolution, so the answer does not depend on a stored smaller picture.
    EXPECT_EQ(levels(image, 1, &w, &h), 0);
    EXPECT_EQ(w, 5);
    EXPECT_EQ(h, 4);
    close(image);

    // A missing file fails at the opening itself, with null and an error code left behind.
    EXPECT_EQ(openFile((folder / "missing.j2k").c_str()), nullptr);
    EXPECT_NE(lastError(), 0);
    void* bad = openFile((folder / "bad.j2k").c_str());
    // Sixty-four bytes of rubbish still open, since the file exists; the fault shows only when the
    // header is asked for. The handle is therefore real and has to be closed like a good one.
    ASSERT_NE(bad, nullptr);
    EXPECT_NE(info(bad, &w, &h, &components), 0);
    EXPECT_STRNE(errorText(lastError()), "");
    close(bad);
    platform::FreeJ2kCodecLibrary(module);
}

} // namespace
