// Stops the build outside platform/ (see platform/boundary/PlatformBoundary.h).
#error "platform boundary: <SDL2/SDL.h> is the platform layer's: use its interfaces under platform/"
