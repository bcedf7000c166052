#include "engine/app/toolbox/DirectXErrors.h"

#include <gtest/gtest.h>

namespace {

TEST(DirectXErrorsTest, NamesAndUnknownCodes) {
  const struct {
    uint32_t code;
    const char* text;
  } cases[] = {
      {0x887601C2u, "DDERR_SURFACELOST"},
      {0x80004003u, "80004003"},
      {0x00000000u, "0"},
      {0x12345ABCu, "12345abc"},
      // Codes shared with COM and Windows results.
      {0x80004001u, "DDERR_UNSUPPORTED"},
      {0x80004002u, "DSERR_NOINTERFACE"},
      {0x80004005u, "DSERR_GENERIC"},
      {0x80040110u, "DSERR_NOAGGREGATION"},
      {0x800401F0u, "DDERR_NOTINITIALIZED"},
      {0x8007000Eu, "E_OUTOFMEMORY"},
      {0x80070057u, "DDERR_INVALIDPARAMS"},
      // The first and last of each family, and the codes the display and sound layers give.
      {0x88760005u, "DDERR_ALREADYINITIALIZED"},
      {0x887602BBu, "DDERR_DEVICEDOESNTOWNSURFACE"},
      {0x887600E1u, "DDERR_NOEXCLUSIVEMODE"},
      {0x8876021Cu, "DDERR_WASSTILLDRAWING"},
      {0x8876017Cu, "DDERR_OUTOFVIDEOMEMORY"},
      {0x88760091u, "DDERR_INVALIDPIXELFORMAT"},
      {0x887602BCu, "D3DERR_BADMAJORVERSION"},
      {0x88760836u, "D3DERR_NOTINBEGINSTATEBLOCK"},
      {0x88780096u, "DSERR_BUFFERLOST"},
      {0x8878000Au, "DSERR_ALLOCATED"},
      {0x887800AAu, "DSERR_UNINITIALIZED"},
      {0x8876000Au, "DDERR_CANNOTATTACHSURFACE"},  // the same number in another facility
  };
  for (const auto& c : cases) EXPECT_EQ(Engine::GetDirectXErrorText(c.code), c.text) << std::hex << c.code;
}

}  // namespace
