// The textured fillers into 32-bit ARGB destinations.
#include "engine/raster/TriangleFillerDefinition.h"

BRAKKEN_TEXTURED_TRIANGLE_FILLERS(0)
