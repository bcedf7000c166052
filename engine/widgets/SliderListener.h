/*
 * Receives a slider's id with its new value, 0.0 to 1.0.
 */
#pragma once

namespace Engine {

class SliderListener {
public:
    virtual ~SliderListener() = default;
    virtual void OnSliderValueChanged(int id, double value) = 0;
};

} // namespace Engine
