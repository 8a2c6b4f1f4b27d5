// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A flood written to the far end of a pseudo-terminal on a thread of its own,
// as fast as the line takes it, generated on the fly so that tens of
// megabytes cost no memory; and the bytes it writes, for checking what came
// out at the other end.
#include <sys/resource.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <thread>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define ZEL_TEST_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define ZEL_TEST_SANITIZED 1
#endif
#endif
#ifndef ZEL_TEST_SANITIZED
#define ZEL_TEST_SANITIZED 0
#endif

// Lines of `width` printable characters (a line number, then letters),
// each ended by `lineEnd`.
class FloodText {
public:
    FloodText(size_t width, std::string lineEnd) : width_(width), lineEnd_(std::move(lineEnd)) {}
    size_t lineLength() const { return width_ + lineEnd_.size(); }
    char at(uint64_t position) const;
    std::string line(uint64_t number) const;

private:
    size_t width_;
    std::string lineEnd_;
};

class FloodWriter {
public:
    // Starts writing `total` bytes of `text` to the non-blocking descriptor.
    FloodWriter(int descriptor, const FloodText& text, uint64_t total);
    ~FloodWriter();  // stops and joins
    void stop();
    uint64_t written() const { return written_.load(); }
    bool done() const { return done_.load(); }

private:
    std::atomic<uint64_t> written_{0};
    std::atomic<bool> done_{false};
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// The most resident memory the process ever had, in bytes.
size_t PeakResidentBytes();
