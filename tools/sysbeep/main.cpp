// SPDX-License-Identifier: GPL-3.0-or-later
// Makes the bell sound: a short sine tone with a soft start and end, written
// as a 16-bit mono AIFF file.
//   sysbeep --out FILE [--hz 880] [--ms 120]
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

namespace {

// Reads the options, builds the whole tone in memory and then hands it to libsndfile, so bad
// arguments end the run before the output is opened. The exit status is 2 for bad usage, and 1
// when the open fails or the write falls short.
constexpr int kSampleRate = 44100;
constexpr double kAmplitude = 0.5;
constexpr double kFadeSeconds = 0.01;  // no click at either end

int usage() {
    std::fprintf(stderr, "usage: sysbeep --out FILE [--hz N] [--ms N]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string out;
    double hz = 880, ms = 120;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--out"))
            out = argv[i + 1];
        else if (!std::strcmp(argv[i], "--hz"))
            hz = std::atof(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--ms"))
            ms = std::atof(argv[i + 1]);
        else
            return usage();
    }
    // atof gives 0 for text that is no number, which fails here, and the negated tests also turn
    // away NaN. At 22050 Hz, half the sample rate, and above, a tone would alias.
    if (out.empty() || !(hz > 0 && hz < kSampleRate / 2.0) || !(ms > 0 && ms <= 10000)) return usage();

    // The default 120 ms gives 5292 frames, with a fade of 441 at each end.
    const auto frames = static_cast<size_t>(kSampleRate * ms / 1000.0);
    const double fade = kFadeSeconds * kSampleRate;
    std::vector<short> samples(frames);
    for (size_t i = 0; i < frames; ++i) {
        // Distance to the nearer end, so the first and last samples are silent. A tone under 20 ms
        // never reaches full gain, as its fades meet.
        const double edge = std::min(double(i), double(frames - 1 - i));
        const double gain = edge < fade ? edge / fade : 1.0;
        const double value = std::sin(2 * std::numbers::pi * hz * double(i) / kSampleRate);
        samples[i] = static_cast<short>(std::lround(value * gain * kAmplitude * 32767));
    }

    SF_INFO info{};
    info.samplerate = kSampleRate;
    info.channels = 1;
    info.format = SF_FORMAT_AIFF | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(out.c_str(), SFM_WRITE, &info);
    if (!file) {
        // A failed open leaves no handle, so null asks libsndfile for that error.
        std::fprintf(stderr, "sysbeep: %s: %s\n", out.c_str(), sf_strerror(nullptr));
        return 1;
    }
    const sf_count_t written = sf_write_short(file, samples.data(), static_cast<sf_count_t>(samples.size()));
    sf_close(file);
    return written == static_cast<sf_count_t>(samples.size()) ? 0 : 1;
}
