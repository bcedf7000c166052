// Stops the build outside platform/ (see platform/boundary/PlatformBoundary.h).
#error "platform boundary: <dirent.h> is the platform layer's: use platform/FileSystem.h"
