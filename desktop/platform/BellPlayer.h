// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The bell: a short sound file played on a worker thread, never twice at
// once. Without the sound or without an audio device the fallback beeps.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace zel::qt {

// Decoded sound: interleaved 16-bit samples.
struct BellSound {
    int sampleRate = 0;
    int channels = 0;
    std::vector<int16_t> samples;
    bool empty() const { return samples.empty() || sampleRate <= 0 || channels <= 0; }
};

// Decodes a sound file (libsndfile); empty when it cannot be read.
BellSound loadBellSound(const std::string& path);

// Where the sound goes. play blocks until the sound has been played and
// answers false when there is no device to play it on.
class BellOutput {
public:
    virtual ~BellOutput() = default;
    virtual bool play(const BellSound& sound) = 0;
};

// The default audio device through ALSA.
std::unique_ptr<BellOutput> makeAlsaBellOutput();

class BellPlayer {
public:
    // fallback runs on the ringing thread when the sound is missing, and on
    // the worker when the output has no device.
    BellPlayer(BellSound sound, std::unique_ptr<BellOutput> output, std::function<void()> fallback);
    ~BellPlayer();
    BellPlayer(const BellPlayer&) = delete;
    BellPlayer& operator=(const BellPlayer&) = delete;

    // Starts the bell. A bell still sounding makes this one silent (false).
    bool ring();
    bool sounding() const { return sounding_.load(); }

private:
    BellSound sound_;
    std::unique_ptr<BellOutput> output_;
    std::function<void()> fallback_;
    std::atomic<bool> sounding_{false};
    std::mutex workerMutex_;
    std::thread worker_;
};

}  // namespace zel::qt
