// The AVX2 build of the mapped triangle's implementation: only the implementation's own functions
// (all of them this file's own) are made for AVX2; the headers it stands on are read first, so
// that the inline functions they share with the rest of the program keep the plain instructions.
// The program takes this form only on a processor that runs AVX2.
#include "engine/graphics/MemoryImage.h"
#include "library/ui/MappedTriangle.h"
#include "library/ui/MappedTriangleParts.h"

#include <cmath>
#include <cstdint>
#include <emmintrin.h>
#include <limits>

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define BRAKKEN_MAPPED_AVX2 1
#include <immintrin.h>
#pragma GCC push_options
#pragma GCC target("avx2")
#include "library/ui/MappedTriangleDrawImpl.h"
#pragma GCC pop_options
#endif

namespace tovak {
namespace ui {
namespace mapped {

#if defined(BRAKKEN_MAPPED_AVX2)
MappedTriangleForm Avx2Form() { return &draw_here; }
#else
MappedTriangleForm Avx2Form() { return nullptr; }
#endif

} // namespace mapped
} // namespace ui
} // namespace tovak
