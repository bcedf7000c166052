/*
 * Keeps a borrowed pointer to the caller's vector, which must stay alive while it is set.
 */
#include "platform/SpriteAdditionLog.h"

namespace platform::dd {

namespace {
std::vector<SpriteAddition>* gLog = nullptr;
} // namespace

void LogSpriteAdditions(std::vector<SpriteAddition>* log) { gLog = log; }

std::vector<SpriteAddition>* SpriteAdditionsLog() { return gLog; }

} // namespace platform::dd
