#pragma once
// Where the main-menu scene paints its pieces: the background, the effect pictures and the skin
// values that place the effects all read this one table, so the lamps glow where lamps are
// painted and the fairy stars rise from the painted letters.
namespace datagen::scene {

inline constexpr int kWidth = 800, kHeight = 600;
inline constexpr float kHorizon = 318;
inline constexpr float kMoonX = 655, kMoonY = 86, kMoonRadius = 33;

// The river: centre and half width by screen row, from the horizon to the bottom edge.
inline float RiverT(float y) { return (y - kHorizon) / (kHeight - kHorizon); }
float RiverCentre(float y);
float RiverHalfWidth(float y);

// The title letters, painted into the background and given as the fairy stars' mask.
inline constexpr const char* kTitle = "Brakken";
inline constexpr int kTitlePixels = 118;
inline constexpr int kTitleBaseline = 158;
inline constexpr int kTitleMaskHeight = 196; // rows of the letters-shape picture, laid from (0, 0)

struct Lamp {
    float x, y, scale;
};
// Lamp centres: windows of the hamlet across the river and the ferry landing's lantern.
inline constexpr Lamp kLamps[] = {{168, 306, 0.42f}, {196, 309, 0.36f}, {232, 304, 0.40f}, {538, 307, 0.62f}};
inline constexpr int kLampSize = 128, kLampRows = 4;

// Effect pictures and their places.
inline constexpr int kWaterX = 588, kWaterY = 320, kWaterW = 136, kWaterH = 104, kWaterRows = 8;
inline constexpr int kFogX = 0, kFogY = 268, kFogW = 800, kFogH = 140, kFogRows = 6;

inline constexpr int kTreeW = 262, kTreeH = 440; // drawn at the bottom-right corner
inline constexpr int kOwlX = 146, kOwlY = 132; // owl's head centre inside the tree picture
inline constexpr int kEyesW = 44, kEyesH = 20, kEyesRows = 7;

inline constexpr int kBridgeW = 330, kBridgeH = 210; // drawn at the bottom-left corner

inline constexpr int kSpiderW = 40, kSpiderH = 44;
inline constexpr int kSpiderX = 94, kSpiderY = 214; // rest position (top-left)
inline constexpr int kWebX = 0, kWebY = 0, kWebW = 200;

inline constexpr int kStarSize = 32, kStarRows = 8;
inline constexpr int kTopShapeW = 64, kTopShapeH = 90;

} // namespace datagen::scene
