// The one source of a target that only builds a precompiled header for other targets to share.
