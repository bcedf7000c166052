#pragma once
// The generator's small synthesiser: envelopes, bell and pad voices, filtered noise and a
// room reverb, all in plain floating point so a sound comes out the same every run.
#include "tools/datagen/Random.h"

#include <cmath>
#include <vector>

namespace datagen::synth {

inline constexpr float kTau = 6.2831853f;

inline float NoteHz(float midi) { return 440.0f * std::pow(2.0f, (midi - 69) / 12.0f); }

// Attack-decay envelope: linear attack, exponential decay.
inline float Env(float t, float attack, float decay)
{
    if (t < 0)
        return 0;
    if (t < attack)
        return t / attack;
    return std::exp(-(t - attack) / decay);
}

// Adds a bell-like tone (inharmonic partials) into `out` at `start` seconds.
inline void Bell(std::vector<float>& out, int rate, float start, float hz, float gain, float decay)
{
    static const float ratios[] = {1.0f, 2.01f, 2.76f, 4.07f, 5.43f};
    static const float amps[] = {1.0f, 0.5f, 0.32f, 0.18f, 0.08f};
    int first = int(start * rate), count = int((decay * 6 + 0.01f) * rate);
    for (int i = 0; i < count && first + i < int(out.size()); ++i) {
        float t = float(i) / rate, v = 0;
        for (int p = 0; p < 5; ++p)
            v += amps[p] * std::sin(kTau * hz * ratios[p] * t) * Env(t, 0.002f, decay / (1 + p * 0.7f));
        out[size_t(first + i)] += v * gain * 0.5f;
    }
}

// A soft pad voice: detuned sines with a slow swell.
inline void Pad(std::vector<float>& out, int rate, float start, float length, float hz, float gain)
{
    int first = int(start * rate), count = int(length * rate);
    for (int i = 0; i < count && first + i < int(out.size()); ++i) {
        float t = float(i) / rate;
        float env = std::min(1.0f, t / (length * 0.35f)) * std::min(1.0f, (length - t) / (length * 0.4f));
        float v = std::sin(kTau * hz * t) + 0.5f * std::sin(kTau * hz * 1.003f * t + 1.0f)
            + 0.25f * std::sin(kTau * hz * 2.0f * t + 0.3f) + 0.12f * std::sin(kTau * hz * 3.0f * t);
        out[size_t(first + i)] += v * env * gain * 0.35f;
    }
}

// Noise through a one-pole low pass: the river's hush, a breath of air.
inline void Hush(std::vector<float>& out, int rate, float start, float length, float cutoffHz, float gain, Rng& rng,
    float attack = 0.05f)
{
    int first = int(start * rate), count = int(length * rate);
    float a = 1 - std::exp(-kTau * cutoffHz / rate), y = 0;
    for (int i = 0; i < count && first + i < int(out.size()); ++i) {
        float t = float(i) / rate;
        y += a * (rng.Range(-1, 1) - y);
        float env = std::min(1.0f, t / attack) * std::min(1.0f, (length - t) / (length * 0.5f));
        out[size_t(first + i)] += y * env * gain;
    }
}

// A small room: four combs and two all-passes (Schroeder), mixed with the dry sound.
inline std::vector<float> Reverb(const std::vector<float>& in, int rate, float wet, float room = 0.8f)
{
    const float combMs[] = {29.7f, 37.1f, 41.1f, 43.7f};
    std::vector<float> acc(in.size(), 0.0f);
    for (float ms : combMs) {
        std::vector<float> buf(size_t(ms * rate / 1000), 0.0f);
        size_t pos = 0;
        float fb = std::pow(0.001f, ms / 1000.0f / (1.6f * room));
        for (size_t i = 0; i < in.size(); ++i) {
            float y = buf[pos];
            buf[pos] = in[i] + y * fb;
            pos = (pos + 1) % buf.size();
            acc[i] += y * 0.25f;
        }
    }
    for (float ms : {5.0f, 1.7f}) {
        std::vector<float> buf(size_t(ms * rate / 1000), 0.0f);
        size_t pos = 0;
        for (float& s : acc) {
            float b = buf[pos];
            float y = -0.7f * s + b;
            buf[pos] = s + 0.7f * y;
            pos = (pos + 1) % buf.size();
            s = y;
        }
    }
    std::vector<float> out(in.size());
    for (size_t i = 0; i < in.size(); ++i)
        out[i] = in[i] * (1 - wet * 0.5f) + acc[i] * wet;
    return out;
}

// Scales to a peak level and fades both ends by a few milliseconds (no clicks).
inline void Normalise(std::vector<float>& s, float peak, int rate)
{
    float m = 1e-6f;
    for (float v : s)
        m = std::max(m, std::fabs(v));
    int fade = std::min(int(s.size() / 2), rate / 200);
    for (size_t i = 0; i < s.size(); ++i) {
        float g = peak / m;
        if (int(i) < fade)
            g *= float(i) / fade;
        if (int(s.size() - 1 - i) < fade)
            g *= float(s.size() - 1 - i) / fade;
        s[i] *= g;
    }
}

} // namespace datagen::synth
