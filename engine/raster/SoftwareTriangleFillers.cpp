#include "engine/raster/SoftwareTriangleFillers.h"

#include <array>
#include <mutex>
#include <utility>

namespace Engine {

SoftwareTriangleFiller gSoftwareTriangleFillers[kSoftwareTriangleFillerCount] = {};

void EmptyTriangleFiller(
    const SoftwareTriangleVertex*, void*, uint32_t, const SoftwareTriangleTexture*, const SoftwareTriangleColor*)
{
}

namespace {

template <int Index>
constexpr SoftwareTriangleFiller FillerFor()
{
    constexpr int group = Index / 32;
    constexpr int options = Index % 32;
    if constexpr ((options & OptionTextured) == 0) {
        // Untextured entries ignore the bilinear and blended bits.
        if constexpr ((options & OptionVertexColored) == 0)
            return &EmptyTriangleFiller;
        else if constexpr ((options & OptionColorModulated) != 0)
            return &Raster::TriangleFiller<group, OptionVertexColored | OptionColorModulated>;
        else
            return &Raster::TriangleFiller<group, OptionVertexColored>;
    } else if constexpr (group == 1 && options < 18) {
        // The opaque untinted fillers never read the destination and write 0xFF
        // into the top byte, so the 32-bit ARGB ones serve 32-bit RGB as well.
        return &Raster::TriangleFiller<0, options>;
    } else {
        return &Raster::TriangleFiller<group, options>;
    }
}

template <std::size_t... Index>
constexpr std::array<SoftwareTriangleFiller, kSoftwareTriangleFillerCount> MakeLayout(std::index_sequence<Index...>)
{
    return {FillerFor<static_cast<int>(Index)>()...};
}

} // namespace

void InitSoftwareTriangleFillers()
{
    // Filled once, before the first draw; later calls find it filled and do nothing, so no draw
    // running on another thread ever sees the table being written.
    static std::once_flag filled;
    std::call_once(filled, [] {
        static constexpr auto kLayout = MakeLayout(std::make_index_sequence<kSoftwareTriangleFillerCount>());
        for (int i = 0; i < kSoftwareTriangleFillerCount; ++i)
            gSoftwareTriangleFillers[i] = kLayout[i];
    });
}

} // namespace Engine
