// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// When a released port may be taken back: the device is looked at once a
// second, and once another program has had it and it has been free since
// for a second, it is the terminal's again. A port nobody took stays
// released: the flasher may not have started yet.
namespace zel::serial {

class ReleaseWatch {
public:
    // Two free looks a second apart after a held one: free for a second at least.
    static constexpr int kFreeLooksBeforeTake = 2;
    // One look; true when the port is to be taken now.
    bool look(bool heldByAnother) {
        if (heldByAnother) {
            seenHeld_ = true;
            freeLooks_ = 0;
            return false;
        }
        if (!seenHeld_) return false;
        return ++freeLooks_ >= kFreeLooksBeforeTake;
    }
    void reset() { *this = ReleaseWatch{}; }
    bool seenHeld() const { return seenHeld_; }

private:
    bool seenHeld_ = false;
    int freeLooks_ = 0;
};

}  // namespace zel::serial
