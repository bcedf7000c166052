#pragma once
// The checks of what a player meets along the campaign rather than of single files: the order in
// which its levels come, and the buttons of its screens kept off what those screens show.
#include "tools/datagen/lint/DataLint.h"

#include <filesystem>
#include <vector>

namespace datalint {

// Plays every way through the campaign (logic/levels/campaign.xml), each level the map offers and
// each answer of each dialog (logic/levels/dialogs.xml): an answer makes the map start the first
// level of the first open group as soon as its own level is over, and that level must not be one
// already won; nor may a level play a room (a game action's level file) that a won level played.
std::vector<Finding> CheckCampaignOrder(const std::filesystem::path& data);

// The mini-games' close button off every board's pieces, tray and board, and the stories' next
// button off every panel of their pages and the picture shown large.
std::vector<Finding> CheckButtonsOffBoards(const std::filesystem::path& data);

} // namespace datalint
