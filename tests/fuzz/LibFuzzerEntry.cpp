// The entry libFuzzer calls, for fuzzing runs of any length built with clang.
#include "ObjectStreamFuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    tovak::fuzz::ReadObjectStream(data, size);
    return 0;
}
