// The textured fillers into 16-bit 5-5-5 destinations.
#include "engine/raster/TriangleFillerDefinition.h"

BRAKKEN_TEXTURED_TRIANGLE_FILLERS(3)
