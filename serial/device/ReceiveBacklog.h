// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Received bytes that wait to be printed: read from a port but not yet
// decoded (on their way to the main thread) plus decoded text the main
// program has not taken yet. While more than 4 MiB wait, the port readers stop
// reading until fewer than 1 MiB do: the kernel's buffer fills and, with
// RTS/CTS, the remote is held back, so nothing is dropped and memory stays
// bounded.
#include <atomic>
#include <cstddef>
#include <mutex>

namespace zel::serial {

inline constexpr size_t kBacklogPauseAbove = 4u << 20;
inline constexpr size_t kBacklogResumeBelow = 1u << 20;

class ReceiveBacklog {
public:
    ReceiveBacklog();
    ~ReceiveBacklog();
    ReceiveBacklog(const ReceiveBacklog&) = delete;
    ReceiveBacklog& operator=(const ReceiveBacklog&) = delete;

    // Bytes on their way to the decoder: counted when read, given back
    // once delivered or dropped (exactly as many as were counted).
    void addInFlight(size_t bytes);
    void removeInFlight(size_t bytes);
    // The receive buffer's unprinted bytes, as they are now.
    void setBuffered(size_t bytes);

    bool paused() const { return paused_.load(); }
    // Readable while reading is allowed: a paused reader polls it.
    int resumeDescriptor() const { return resumeFd_; }
    size_t waiting() const;
    // The most that ever waited (tests).
    size_t mostWaiting() const;
    void resetMostWaiting();

private:
    void updateLocked();

    mutable std::mutex mutex_;
    size_t inFlight_ = 0;
    size_t buffered_ = 0;
    size_t most_ = 0;
    std::atomic<bool> paused_{false};
    int resumeFd_ = -1;
};

// The one backlog of the process.
ReceiveBacklog& receiveBacklog();

}  // namespace zel::serial
