#pragma once
// Pictures of a few megabytes come and go with every screen and level (decoded files, recoloured
// and shrunk copies). Left to itself the C library maps each such block freshly from the system and
// hands it back when freed, so every new picture's first writes fault its pages in one by one,
// which costs more than drawing it. Kept in the heap instead, freed blocks are reused with their
// pages in place.
namespace platform {

// Call once at the start of a program, before its pictures are made.
void KeepFreedPictureMemory();

} // namespace platform
