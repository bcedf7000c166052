// Music: a four-channel tracker module written note by note (instruments synthesised into its
// samples) and a longer ambient piece streamed from Ogg Vorbis; the playlist names both.
#include "tools/datagen/Areas.h"
#include "tools/datagen/Synth.h"

#include <array>
#include <cmath>

namespace datagen {

namespace {

using namespace synth;

// --- The module (ProTracker "M.K.": 31 samples, 4 channels, 64-row patterns) ---

constexpr int kModRate = 8287; // a sample played at C-2 (period 428) runs at this rate

struct ModSample {
    std::string name;
    std::vector<int8_t> data;
    int volume = 64;
    int loopStart = 0, loopLength = 0; // in samples; 0 length: no loop
};

// A sample sounding C at period 428; `voice` picks the timbre. Looped samples close on a whole
// number of cycles.
ModSample MakeSample(const std::string& name, int voice)
{
    const float hz = 261.63f;
    ModSample s;
    s.name = name;
    std::vector<float> v;
    if (voice == 0) { // pad: soft, looped
        int cycles = 120;
        int len = int(std::lround(cycles * kModRate / hz));
        for (int i = 0; i < len; ++i) {
            float t = float(i) / kModRate;
            v.push_back(0.6f * std::sin(kTau * hz * t) + 0.25f * std::sin(kTau * 2 * hz * t)
                + 0.12f * std::sin(kTau * 3 * hz * t));
        }
        s.loopStart = 0;
        s.loopLength = len & ~1;
        s.volume = 40;
    } else if (voice == 1) { // harp pluck
        int len = kModRate * 3 / 2;
        for (int i = 0; i < len; ++i) {
            float t = float(i) / kModRate;
            float e = std::exp(-t / 0.35f);
            v.push_back(e
                * (0.7f * std::sin(kTau * hz * t) + 0.3f * std::exp(-t / 0.05f) * std::sin(kTau * 2 * hz * t)
                    + 0.15f * std::sin(kTau * 3 * hz * t) * std::exp(-t / 0.12f)));
        }
        s.volume = 52;
    } else if (voice == 2) { // bass, looped, an octave lower in its own samples
        int cycles = 60;
        float bass = hz / 2;
        int len = int(std::lround(cycles * kModRate / bass));
        for (int i = 0; i < len; ++i) {
            float t = float(i) / kModRate;
            v.push_back(0.8f * std::sin(kTau * bass * t) + 0.2f * std::sin(kTau * 2 * bass * t));
        }
        s.loopLength = len & ~1;
        s.volume = 46;
    } else { // bell
        int len = kModRate * 2;
        for (int i = 0; i < len; ++i) {
            float t = float(i) / kModRate;
            v.push_back(0.6f * std::sin(kTau * hz * t) * std::exp(-t / 0.6f)
                + 0.3f * std::sin(kTau * hz * 2.76f * t) * std::exp(-t / 0.25f)
                + 0.2f * std::sin(kTau * hz * 5.4f * t) * std::exp(-t / 0.1f));
        }
        s.volume = 34;
    }
    if (v.size() % 2)
        v.push_back(0);
    for (float x : v)
        s.data.push_back(int8_t(std::lround(std::max(-1.0f, std::min(1.0f, x)) * 120)));
    return s;
}

// Amiga periods from C-1 to B-3.
int Period(int note)
{ // note 0 = C-1
    static const int kPeriods[36] = {856, 808, 762, 720, 678, 640, 604, 570, 538, 508, 480, 453, 428, 404, 381, 360,
        339, 320, 302, 285, 269, 254, 240, 226, 214, 202, 190, 180, 170, 160, 151, 143, 135, 127, 120, 113};
    return kPeriods[std::max(0, std::min(35, note))];
}

struct Cell {
    int sample = 0, note = -1, effect = 0, param = 0;
};
using Pattern = std::array<std::array<Cell, 4>, 64>;

std::string WriteModule(const std::string& title, const std::vector<ModSample>& samples,
    const std::vector<Pattern>& patterns, const std::vector<int>& order)
{
    std::string out;
    auto text = [&](const std::string& s, size_t n) {
        std::string t = s.substr(0, n);
        t.resize(n, '\0');
        out += t;
    };
    auto word = [&](int v) {
        out += char((v >> 8) & 255);
        out += char(v & 255);
    };
    text(title, 20);
    for (int i = 0; i < 31; ++i) {
        if (i < int(samples.size())) {
            const ModSample& s = samples[size_t(i)];
            text(s.name, 22);
            word(int(s.data.size() / 2));
            out += char(0);
            out += char(s.volume);
            word(s.loopStart / 2);
            word(s.loopLength > 0 ? s.loopLength / 2 : 1);
        } else {
            text("", 22);
            word(0);
            out += char(0);
            out += char(0);
            word(0);
            word(1);
        }
    }
    out += char(order.size());
    out += char(127);
    for (int i = 0; i < 128; ++i)
        out += char(i < int(order.size()) ? order[size_t(i)] : 0);
    out += "M.K.";
    for (const Pattern& p : patterns)
        for (const auto& row : p)
            for (const Cell& c : row) {
                int period = c.note >= 0 ? Period(c.note) : 0;
                out += char((c.sample & 0xF0) | ((period >> 8) & 0x0F));
                out += char(period & 0xFF);
                out += char(((c.sample & 0x0F) << 4) | (c.effect & 0x0F));
                out += char(c.param);
            }
    for (const ModSample& s : samples)
        out.append(reinterpret_cast<const char*>(s.data.data()), s.data.size());
    return out;
}

// A slow nocturne in A minor: pad chords, a bass on the chord roots, a harp walking the chord
// tones and a bell now and then.
std::string Nocturne()
{
    std::vector<ModSample> samples
        = {MakeSample("pad", 0), MakeSample("harp", 1), MakeSample("bass", 2), MakeSample("bell", 3)};
    // Chords as note numbers from C-1 (A-1 = 9): Am, F, C, G, Am, Dm, E, Am.
    const std::array<std::array<int, 3>, 8> chords
        = {{{9, 12, 16}, {5, 9, 12}, {0, 4, 7}, {7, 11, 14}, {9, 12, 16}, {2, 5, 9}, {4, 8, 11}, {9, 12, 16}}};
    Rng rng("music/nocturne");
    std::vector<Pattern> patterns;
    for (int p = 0; p < 4; ++p) {
        Pattern pat{};
        for (int half = 0; half < 2; ++half) {
            const auto& ch = chords[size_t(p * 2 + half)];
            int base = half * 32;
            pat[size_t(base)][0] = {1, ch[0] + 12, 0, 0};
            pat[size_t(base + 16)][0] = {1, ch[1] + 12, 0, 0};
            pat[size_t(base)][2] = {3, ch[0] + 12, 0, 0};
            pat[size_t(base + 24)][2] = {3, ch[0] + 12, 0xC, 40};
            int last = 1;
            for (int r = 0; r < 32; r += 4) {
                int pick = (last + rng.Int(-1, 1) + 3) % 3;
                int octave = (r / 8) % 2 == 0 ? 12 : 24;
                pat[size_t(base + r)][1] = {2, std::min(35, ch[size_t(pick)] + octave), 0, 0};
                last = pick;
            }
            if (p % 2 == 1 || half == 1)
                pat[size_t(base + 12 + rng.Int(0, 1) * 8)][3] = {4, ch[2] + 24, 0, 0};
        }
        if (p == 0)
            pat[0][3].effect = 0xF, pat[0][3].param = 7; // speed 7
        patterns.push_back(pat);
    }
    std::vector<int> order = {0, 1, 2, 3, 0, 1, 2, 3};
    return WriteModule("brakken nocturne", samples, patterns, order);
}

// --- The stream: the river at night ---

std::vector<float> RiverNight()
{
    const int rate = 22050;
    const float seconds = 40;
    std::vector<float> left(size_t(rate * seconds), 0.0f), right = left;
    Rng rng("music/river-night");
    // Pads on a slow progression; each chord overlaps the next.
    const int chords[4][3] = {{57, 60, 64}, {53, 57, 60}, {48, 52, 55}, {55, 59, 62}};
    for (int k = 0; k < 8; ++k)
        for (int n = 0; n < 3; ++n) {
            float hz = NoteHz(float(chords[k % 4][n]));
            Pad(n % 2 ? left : right, rate, k * 5.0f, 7.0f, hz, 0.22f);
            Pad(n % 2 ? right : left, rate, k * 5.0f + 0.2f, 7.0f, hz * 0.5f, 0.12f);
        }
    // Bells over the pads, falling softly between the ears.
    const int scale[] = {69, 72, 74, 76, 79, 81, 84};
    for (float t = 1.5f; t < seconds - 3; t += rng.Range(0.9f, 2.4f)) {
        float hz = NoteHz(float(scale[rng.Int(0, 6)]));
        float pan = rng.Uniform();
        std::vector<float> note(size_t(rate * 3), 0.0f);
        Bell(note, rate, 0, hz, 0.18f, 0.7f);
        for (size_t i = 0; i < note.size() && size_t(t * rate) + i < left.size(); ++i) {
            left[size_t(t * rate) + i] += note[i] * (1 - pan);
            right[size_t(t * rate) + i] += note[i] * pan;
        }
    }
    // The river: a low hush that breathes.
    Hush(left, rate, 0, seconds, 500, 0.05f, rng, 3);
    Hush(right, rate, 0, seconds, 520, 0.05f, rng, 3);
    left = Reverb(left, rate, 0.45f);
    right = Reverb(right, rate, 0.45f);
    std::vector<float> stereo(left.size() * 2);
    float peak = 1e-6f;
    for (size_t i = 0; i < left.size(); ++i)
        peak = std::max({peak, std::fabs(left[i]), std::fabs(right[i])});
    for (size_t i = 0; i < left.size(); ++i) {
        float fade = std::min(1.0f, std::min(float(i), float(left.size() - 1 - i)) / (rate * 2.0f));
        stereo[2 * i] = left[i] / peak * 0.7f * fade;
        stereo[2 * i + 1] = right[i] / peak * 0.7f * fade;
    }
    return stereo;
}

} // namespace

void GenerateMusic(Area& area)
{
    area.File("music/nocturne.mod", Nocturne());
    area.Sound("music/river-night", RiverNight(), 22050, 2, 2.0f);
    // One path a line from the program folder, each ending in LF, no empty line: the extension
    // tells the player a stream from a module.
    area.File("music/playlist.txt", "data/music/nocturne.mod\ndata/music/river-night.ogg\n");
}

} // namespace datagen
