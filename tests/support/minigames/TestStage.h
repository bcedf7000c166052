#pragma once
// The surroundings of a mini-game under test, set up and put back by one object: sounds recorded,
// pictures from memory, the 2-D display (3-D on request), the run-time generator seeded, and the
// application's configuration values at their defaults.
#include "SoundRecorder.h"
#include "TestPictures.h"

#include <cstdint>

namespace minigametest {

class TestStage {
public:
    explicit TestStage(uint32_t seed = 1);
    ~TestStage();
    TestStage(const TestStage&) = delete;
    TestStage& operator=(const TestStage&) = delete;

    void set_hardware_3d(bool on);

    SoundRecorder sounds;
    TestPictures pictures;
};

} // namespace minigametest
