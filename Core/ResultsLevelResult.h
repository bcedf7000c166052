#pragma once
// How well a level (or the whole campaign) was played: a time, where smaller is better, or a
// score, where larger is better. Values are held in the guarded form.
#include "Core/ResultsGuardedValue.h"
#include "library/Object.h"

#include <array>
#include <cstdint>

namespace tovak::brakken::core {

class LevelResultI : public io::Object {
public:
    ~LevelResultI() override;
    virtual bool equals(const LevelResultI& other) const = 0;
    // True when `other` is strictly better than this result.
    virtual bool is_improved_by(const LevelResultI& other) const = 0;
    // Whether the guarded value is whole: false for one read from damaged bytes.
    virtual bool intact() const = 0;
};

class PlayResult : public LevelResultI {
public:
    PlayResult() = default;
    explicit PlayResult(int32_t seconds) : m_value(seconds) { }

    int32_t value() const { return m_value.get(); }

    void write(io::OStream& stream) const override;
    void read(io::IStream& stream) override;
    bool equals(const LevelResultI& other) const override;
    bool is_improved_by(const LevelResultI& other) const override;
    bool intact() const override { return m_value.intact(); }

    GuardedValue& guarded_for_test() { return m_value; }

private:
    GuardedValue m_value;
};

class ScoreLevelResult : public LevelResultI {
public:
    ScoreLevelResult() = default;
    explicit ScoreLevelResult(int32_t score) : m_value(score) { }

    int32_t value() const { return m_value.get(); }
    const std::array<uint8_t, 12>& extra() const { return m_extra; }

    void write(io::OStream& stream) const override;
    void read(io::IStream& stream) override;
    bool equals(const LevelResultI& other) const override;
    bool is_improved_by(const LevelResultI& other) const override;
    bool intact() const override { return m_value.intact(); }

private:
    GuardedValue m_value;
    std::array<uint8_t, 12> m_extra{};
};

} // namespace tovak::brakken::core
