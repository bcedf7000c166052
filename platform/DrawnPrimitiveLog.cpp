/*
 * Holds one process-wide pointer to the caller's list; setting another, or null, replaces it.
 */
#include "platform/DrawnPrimitiveLog.h"

namespace platform::dd {

namespace {
std::vector<DrawnPrimitive>* gLog = nullptr;
} // namespace

void LogDrawnPrimitives(std::vector<DrawnPrimitive>* log) { gLog = log; }

std::vector<DrawnPrimitive>* DrawnPrimitivesLog() { return gLog; }

} // namespace platform::dd
