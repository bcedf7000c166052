/*
 * Stores and compares two kinds of result, a time and a score, both held in a GuardedValue. Each
 * record starts with a zero version followed by the guarded bytes, and reading takes them in the
 * same order. Comparisons go through same_kind and then value(), whose get() checks the blocks and
 * can raise the tamper mark.
 */
#include "Core/ResultsLevelResult.h"

#include "library/Factory.h"
#include "library/IStream.h"
#include "library/OStream.h"

namespace tovak::brakken::core {
namespace {

tovak::Factory<PlayResult> g_play_result_factory("class tovak::brakken::core::PlayResult");
tovak::Factory<ScoreLevelResult> g_score_result_factory("class tovak::brakken::core::ScoreLevelResult");

// Results of another kind never compare: neither is better, neither is equal.
template <class T>
const T* same_kind(const LevelResultI& other)
{
    return dynamic_cast<const T*>(&other);
}

} // namespace

LevelResultI::~LevelResultI() = default;

void PlayResult::write(io::OStream& stream) const
{
    stream.put32(0u);
    m_value.write(stream);
}

void PlayResult::read(io::IStream& stream)
{
    int32_t version;
    if (stream.get32(version) && version == 0)
        m_value.read(stream);
}

bool PlayResult::equals(const LevelResultI& other) const
{
    const PlayResult* o = same_kind<PlayResult>(other);
    return o && o->value() == value();
}

bool PlayResult::is_improved_by(const LevelResultI& other) const
{
    const PlayResult* o = same_kind<PlayResult>(other);
    // Smaller is better and the test is strict: 80 improves on 90, while 90 against 90 is false
    // both ways, which ResultRowOrder treats as a tie.
    return o && o->value() < value();
}

void ScoreLevelResult::write(io::OStream& stream) const
{
    stream.put32(0u);
    m_value.write(stream);
    stream.write(m_extra.data(), m_extra.size());
}

void ScoreLevelResult::read(io::IStream& stream)
{
    int32_t version;
    if (!stream.get32(version) || version != 0)
        return;
    // The extra bytes follow the value in the stream, so they are read only once it has been read.
    if (m_value.read(stream))
        stream.read(m_extra.data(), m_extra.size());
}

bool ScoreLevelResult::equals(const LevelResultI& other) const
{
    const ScoreLevelResult* o = same_kind<ScoreLevelResult>(other);
    return o && o->value() == value();
}

bool ScoreLevelResult::is_improved_by(const LevelResultI& other) const
{
    const ScoreLevelResult* o = same_kind<ScoreLevelResult>(other);
    return o && value() < o->value();
}

} // namespace tovak::brakken::core
