/*
 * Evaluates a 2-D curve through timed keys, putting off the costly part until a point is asked
 * for. Adding a key, clearing or setting an end tangent only drops the ready flag; the next
 * value_at or last_time on a curve with keys then sorts them and works out the tangents. Both
 * queries can therefore reorder the keys. Saving stores the tangents and the flag too, so a curve
 * that was ready goes on after loading without being worked out again.
 */
#include "gui/render/CubicInterpolator.h"

#include "library/IStream.h"
#include "library/OStream.h"

#include <algorithm>

namespace tovak::g {

namespace {

// The stored size of one key: seven four-byte values, two each for the position and both tangents
// and one for the time. It must change together with the key layout in write and read.
constexpr size_t kKeyBytes = 28;

void put(io::OStream& stream, const math::Vector2<float>& v)
{
    stream.put32(v.x);
    stream.put32(v.y);
}

bool get(io::IStream& stream, math::Vector2<float>& v) { return stream.get32(v.x) && stream.get32(v.y); }

// Any byte but zero counts as true; when the read fails the flag keeps its value.
bool get(io::IStream& stream, bool& flag)
{
    uint8_t byte = 0;
    if (!stream.get8(byte))
        return false;
    flag = byte != 0;
    return true;
}

} // namespace

CubicInterpolator::CubicInterpolator(
    float bias, float tension, float continuity, bool use_start_tangent, bool use_end_tangent)
    : m_bias(bias), m_tension(tension), m_continuity(continuity), m_use_start_tangent(use_start_tangent),
      m_use_end_tangent(use_end_tangent)
{
}

void CubicInterpolator::add_key(const math::Vector2<float>& position, float time)
{
    // Appended unsorted, so keys() shows the order of adding until the next query sorts it.
    m_keys.push_back({position, time, {}, {}});
    m_tangents_ready = false;
}

void CubicInterpolator::clear()
{
    m_keys.clear();
    m_tangents_ready = false;
}

void CubicInterpolator::set_start_tangent(const math::Vector2<float>& tangent)
{
    m_start_tangent = tangent;
    m_tangents_ready = false;
}

void CubicInterpolator::set_end_tangent(const math::Vector2<float>& tangent)
{
    m_end_tangent = tangent;
    m_tangents_ready = false;
}

void CubicInterpolator::compute_tangents()
{
    // Sorting comes first because the tangents are built from neighbours by index. Keys of equal
    // time may end up in either order.
    std::sort(m_keys.begin(), m_keys.end(), [](const CubicKey& a, const CubicKey& b) { return a.time < b.time; });
    const size_t n = m_keys.size();
    const float t = 1.0f - m_tension;
    const float c = m_continuity;
    const float b = m_bias;
    for (size_t i = 0; i < n; ++i) {
        CubicKey& key = m_keys[i];
        if (i == 0 || i == n - 1) {
            // A lone key is both ends; without a neighbour its free tangents stay zero.
            if (i == 0)
                key.tangent_out = m_use_start_tangent ? m_start_tangent
                    : n > 1                           ? m_keys[1].position - key.position
                                                      : math::Vector2<float>{};
            if (i == n - 1)
                key.tangent_in = m_use_end_tangent ? m_end_tangent
                    : n > 1                        ? key.position - m_keys[n - 2].position
                                                   : math::Vector2<float>{};
            continue;
        }
        const math::Vector2<float> d0 = key.position - m_keys[i - 1].position;
        const math::Vector2<float> d1 = m_keys[i + 1].position - key.position;
        // With all three parameters 0 both tangents are the mean of the two steps: d0 = (2, 0) and
        // d1 = (4, 0) give (3, 0). Tension 1 makes them zero, bias 1 leaves only d0, and a
        // continuity other than 0 lets the two differ, which puts a corner at the key. The spacing
        // of the times plays no part.
        key.tangent_out = t * (0.5f * (1.0f - c) * (1.0f + b) * d0 + 0.5f * (1.0f + c) * (1.0f - b) * d1);
        key.tangent_in = t * (0.5f * (1.0f + c) * (1.0f + b) * d0 + 0.5f * (1.0f - c) * (1.0f - b) * d1);
    }
    m_tangents_ready = true;
}

float CubicInterpolator::last_time()
{
    if (m_keys.empty())
        return 0.0f;
    if (!m_tangents_ready)
        compute_tangents();
    return m_keys.back().time;
}

math::Vector2<float> CubicInterpolator::value_at(float s)
{
    if (m_keys.empty())
        return {};
    if (!m_tangents_ready)
        compute_tangents();
    if (s < m_keys.front().time)
        return m_keys.front().position;
    for (size_t i = 1; i < m_keys.size(); ++i) {
        // Stops at the first key later than s, so k0 is at or before s and the division below
        // never has a zero span. With times 0, 1, 1, 2 and s = 1, the segment starts at the second
        // of the equal keys.
        if (m_keys[i].time <= s)
            continue;
        const CubicKey& k0 = m_keys[i - 1];
        const CubicKey& k1 = m_keys[i];
        // Times 2 and 4 with s = 3 give u = 0.5 and the weights 0.5, 0.125, 0.5 and -0.125. The
        // tangents count per segment, not per unit of time.
        const float u = (s - k0.time) / (k1.time - k0.time);
        const float u2 = u * u;
        const float u3 = u2 * u;
        const float h00 = 2.0f * u3 - 3.0f * u2 + 1.0f;
        const float h10 = u3 - 2.0f * u2 + u;
        const float h01 = 3.0f * u2 - 2.0f * u3;
        const float h11 = u3 - u2;
        return {h00 * k0.position.x + h10 * k0.tangent_out.x + h01 * k1.position.x + h11 * k1.tangent_in.x,
            h00 * k0.position.y + h10 * k0.tangent_out.y + h01 * k1.position.y + h11 * k1.tangent_in.y};
    }
    // Reached when no key is later than s, which includes a lone key.
    return m_keys.back().position;
}

void CubicInterpolator::write(io::OStream& stream) const
{
    stream.put32(int32_t{1});
    stream.put32(m_bias);
    stream.put32(m_tension);
    stream.put32(m_continuity);
    stream.put32(static_cast<int32_t>(m_keys.size()));
    for (const CubicKey& key : m_keys) {
        put(stream, key.position);
        stream.put32(key.time);
        put(stream, key.tangent_out);
        put(stream, key.tangent_in);
    }
    stream.put8(m_tangents_ready ? 1 : 0);
    stream.put8(m_use_start_tangent ? 1 : 0);
    stream.put8(m_use_end_tangent ? 1 : 0);
    put(stream, m_start_tangent);
    put(stream, m_end_tangent);
}

// Takes the fields in exactly the order write puts them.
void CubicInterpolator::read(io::IStream& stream)
{
    int32_t version = 0;
    int32_t count = 0;
    if (!stream.get32(version) || !stream.get32(m_bias) || !stream.get32(m_tension) || !stream.get32(m_continuity)
        || !stream.read_count(count, kKeyBytes))
        return;
    // Cleared only once the header is in, so a failure there keeps the old keys. A failure further
    // on keeps the keys read so far, with the flag down so that the next query prepares them.
    m_keys.clear();
    m_tangents_ready = false;
    for (int32_t i = 0; i < count; ++i) {
        CubicKey key;
        if (!get(stream, key.position) || !stream.get32(key.time) || !get(stream, key.tangent_out)
            || !get(stream, key.tangent_in))
            return;
        m_keys.push_back(key);
    }
    // A stored flag that is set makes the queries use the loaded order and tangents as they are.
    if (!get(stream, m_tangents_ready) || !get(stream, m_use_start_tangent) || !get(stream, m_use_end_tangent)
        || !get(stream, m_start_tangent))
        return;
    get(stream, m_end_tangent);
}

} // namespace tovak::g
