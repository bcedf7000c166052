// Stops the build outside platform/ (see platform/boundary/PlatformBoundary.h).
#error "platform boundary: <dlfcn.h> is the platform layer's: libraries are loaded there"
