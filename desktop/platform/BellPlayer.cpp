// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/platform/BellPlayer.h"

#include <alsa/asoundlib.h>
#include <sndfile.h>

#include <algorithm>
#include <cerrno>
#include <limits>

namespace zel::qt {
namespace {

// Decodes a sound file into memory and plays it through ALSA on a worker thread. ring hands the
// sound to the output on that thread; the sounding_ flag turns away a second ring while one plays,
// and workerMutex_ guards the thread object. The fallback steps in when there is no sound or
// output, or when play answers false.
constexpr unsigned kAlsaLatencyMicroseconds = 100000;
// Longer files are cut: a bell that rings for minutes would block the next one.
constexpr sf_count_t kMaxFrames = 10 * 48000;

// ALSA reports a missing device on stderr; that is not an error here.
void quietAlsa(const char*, int, const char*, int, const char*, ...) {}

class AlsaBellOutput : public BellOutput {
public:
    bool play(const BellSound& sound) override {
        snd_lib_error_set_handler(quietAlsa);
        snd_pcm_t* pcm = nullptr;
        if (snd_pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, 0) < 0) return false;
        if (snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED,
                               static_cast<unsigned>(sound.channels), static_cast<unsigned>(sound.sampleRate), 1,
                               kAlsaLatencyMicroseconds) < 0) {
            snd_pcm_close(pcm);
            return false;
        }
        // A frame holds one sample per channel: 9600 stereo samples are 4800 frames. The division
        // needs channels above 0, which ring ensures with its empty() check.
        const size_t frames = sound.samples.size() / static_cast<size_t>(sound.channels);
        size_t done = 0;
        while (done < frames) {
            const int16_t* from = sound.samples.data() + done * static_cast<size_t>(sound.channels);
            snd_pcm_sframes_t n = snd_pcm_writei(pcm, from, frames - done);
            // After an underrun a successful recover returns 0, so done stays put and the loop
            // writes the same frames again.
            if (n < 0) n = snd_pcm_recover(pcm, static_cast<int>(n), 1);
            if (n < 0) break;
            done += static_cast<size_t>(n);
        }
        // Waits until the queued frames have been played; closing at once would cut off the end of
        // the bell.
        snd_pcm_drain(pcm);
        snd_pcm_close(pcm);
        return true;
    }
};

}  // namespace

BellSound loadBellSound(const std::string& path) {
    BellSound sound;
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file) return sound;
    if (info.channels > 0 && info.channels <= 8 && info.samplerate > 0 && info.frames > 0) {
        const sf_count_t frames = std::min(info.frames, kMaxFrames);
        sound.samples.resize(static_cast<size_t>(frames * info.channels));
        const sf_count_t read = sf_readf_short(file, sound.samples.data(), frames);
        // A short read shrinks the buffer: 1000 of 4800 stereo frames leave 2000 samples. A
        // negative result leaves none, and the sound counts as empty.
        sound.samples.resize(static_cast<size_t>(std::max<sf_count_t>(read, 0) * info.channels));
        sound.sampleRate = info.samplerate;
        sound.channels = info.channels;
    }
    sf_close(file);
    return sound;
}

std::unique_ptr<BellOutput> makeAlsaBellOutput() { return std::make_unique<AlsaBellOutput>(); }

BellPlayer::BellPlayer(BellSound sound, std::unique_ptr<BellOutput> output, std::function<void()> fallback)
        : sound_(std::move(sound)), output_(std::move(output)), fallback_(std::move(fallback)) {}

BellPlayer::~BellPlayer() {
    std::lock_guard lock(workerMutex_);
    // Waits for a bell still playing, because the worker uses this object's members.
    if (worker_.joinable()) worker_.join();
}

bool BellPlayer::ring() {
    if (sound_.empty() || !output_) {
        if (fallback_) fallback_();
        return true;
    }
    // Sets the flag and reads its old value in one step, so of two threads ringing together only
    // one goes on.
    if (sounding_.exchange(true)) return false;
    std::lock_guard lock(workerMutex_);
    // The previous worker has finished (it cleared sounding_ as its last step).
    if (worker_.joinable()) worker_.join();
    worker_ = std::thread([this] {
        if (!output_->play(sound_) && fallback_) fallback_();
        sounding_.store(false);
    });
    return true;
}

}  // namespace zel::qt
