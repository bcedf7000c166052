/*
 * Gives the drawing methods of MemoryImage empty bodies: a call returns at once, changes no pixel,
 * leaves the source's mDrawn alone and does not call OnBitsChanged. Several of these methods, such
 * as FillRect and Blit, also have full definitions in the fill and blit sources, so one program
 * can link only one definition of each.
 */
#include "engine/graphics/MemoryImage.h"

namespace Engine {

void MemoryImage::FillRect(const Rect&, const Color&, int) {}
void MemoryImage::DrawLine(double, double, double, double, const Color&, int) {}
void MemoryImage::DrawAntiAliasedLine(double, double, double, double, const Color&, int) {}
void MemoryImage::FillSpansWithCoverage(const Span*, int, const Color&, int, const unsigned char*, int, int, int, int) {}
void MemoryImage::Blit(Image*, int, int, const Rect&, const Color&, int) {}
void MemoryImage::BlitAtFloat(Image*, float, float, const Rect&, const Rect&, const Color&, int) {}
void MemoryImage::BlitRotated(Image*, float, float, const Rect&, const Rect&, const Color&, int, double, float, float) {}
void MemoryImage::BlitStretched(Image*, const Rect&, const Rect&, const Rect&, const Color&, int, bool) {}
void MemoryImage::BlitMatrix(Image*, float, float, const Matrix3&, const Rect&, const Color&, int, const Rect&, bool) {}
void MemoryImage::BlitTexturedTriangles(Image*, const TexturedVertex*, int, const Rect&, const Color&, int, float, float, bool) {}
void MemoryImage::BlitMirrored(Image*, int, int, const Rect&, const Color&, int) {}
void MemoryImage::BlitStretchedMirrored(Image*, const Rect&, const Rect&, const Rect&, const Color&, int, bool) {}

} // namespace Engine
