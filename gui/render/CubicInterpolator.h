#pragma once
// A smooth curve through 2-D keys, each with a parameter ("time"): a cubic Hermite spline whose
// inner tangents follow the tension, continuity and bias rule, with optional fixed tangents at
// both ends. The ghosts and the fairy fly along such curves, asking for the point at a growing
// parameter. Kept in object streams.
#include "library/Geometry.h"
#include "library/Object.h"

#include <vector>

namespace tovak::g {

struct CubicKey {
    math::Vector2<float> position;
    float time = 0.0f;
    math::Vector2<float> tangent_out; // leaving this key
    math::Vector2<float> tangent_in; // arriving at this key
};

class CubicInterpolator : public io::Object {
public:
    // Rule parameters 0 and both ends fixed with zero tangents: the curve starts and stops with
    // zero velocity.
    CubicInterpolator() = default;
    CubicInterpolator(float bias, float tension, float continuity, bool use_start_tangent, bool use_end_tangent);

    // Keys may come in any order of time.
    void add_key(const math::Vector2<float>& position, float time);
    void clear();
    // The first key's position before its time, the last one's from its time on; (0, 0) without
    // keys.
    math::Vector2<float> value_at(float s);
    const std::vector<CubicKey>& keys() const { return m_keys; }
    bool empty() const { return m_keys.empty(); }
    // The last key's time, 0 without keys (sorted first when the keys changed).
    float last_time();

    void set_start_tangent(const math::Vector2<float>& tangent);
    void set_end_tangent(const math::Vector2<float>& tangent);

    void write(io::OStream& stream) const override;
    void read(io::IStream& stream) override;

private:
    void compute_tangents();

    std::vector<CubicKey> m_keys;
    float m_bias = 0.0f;
    float m_tension = 0.0f;
    float m_continuity = 0.0f;
    bool m_tangents_ready = false;
    bool m_use_start_tangent = true;
    bool m_use_end_tangent = true;
    math::Vector2<float> m_start_tangent;
    math::Vector2<float> m_end_tangent;
};

} // namespace tovak::g
