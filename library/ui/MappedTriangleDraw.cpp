// The mapped triangle as the game draws it, in the form the processor runs fastest: the plain
// build of its implementation, or the AVX2 build where the processor has AVX2. Both give the
// same bits (single floats round alike whatever the instructions that compute them).
#include "library/ui/MappedTriangleDrawImpl.h"

#include <vector>

namespace tovak {
namespace ui {

std::vector<MappedTriangleForm> mapped_triangle_forms()
{
    std::vector<MappedTriangleForm> forms{&draw_here};
#if defined(__x86_64__) || defined(__i386__)
    if (mapped::Avx2Form() && __builtin_cpu_supports("avx2"))
        forms.push_back(mapped::Avx2Form());
#endif
    return forms;
}

void draw_mapped_triangle(Engine::MemoryImage& destination, Engine::MemoryImage& source, const MappedVertex& a,
    const MappedVertex& b, const MappedVertex& c)
{
    static const MappedTriangleForm chosen = mapped_triangle_forms().back();
    chosen(destination, source, a, b, c);
}

} // namespace ui
} // namespace tovak
