// Stops the build outside platform/ (see platform/boundary/PlatformBoundary.h).
#error "platform boundary: <X11/Xlib.h> is the platform layer's: use its interfaces under platform/"
