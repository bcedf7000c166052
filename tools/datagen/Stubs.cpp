/*
 * Generators that leave the given area unchanged.
 */
#include "tools/datagen/Areas.h"
namespace datagen {
void GenerateCursors(Area&) {}


// Cannot be linked together with Sounds.cpp, which defines it too.
void GenerateSounds(Area&) {}
void GenerateMusic(Area&) {}
}
