// SPDX-License-Identifier: GPL-3.0-or-later
#include "FloodWriter.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

char FloodText::at(uint64_t position) const {
    const uint64_t number = position / lineLength();
    const size_t column = static_cast<size_t>(position % lineLength());
    if (column >= width_) return lineEnd_[column - width_];
    constexpr size_t kDigits = 8;
    if (column < kDigits) {
        uint64_t n = number;
        // Drops the digits right of this column; numbers from 100000000 on lose their leading
        // digits.
        for (size_t i = kDigits - 1; i > column; --i) n /= 10;
        return static_cast<char>('0' + n % 10);
    }
    return static_cast<char>('A' + (number + column) % 26);
}

std::string FloodText::line(uint64_t number) const {
    std::string s;
    for (size_t i = 0; i < width_; ++i) s += at(number * lineLength() + i);
    return s;
}

FloodWriter::FloodWriter(int descriptor, const FloodText& text, uint64_t total) {
    // The text is captured by value, so the caller's may go away; the descriptor has to stay open
    // until the join.
    thread_ = std::thread([this, descriptor, text, total] {
        constexpr size_t kBlock = 64 * 1024;
        std::vector<char> block(kBlock);
        uint64_t position = 0;
        while (position < total && !stop_.load()) {
            const size_t n = static_cast<size_t>(std::min<uint64_t>(kBlock, total - position));
            for (size_t i = 0; i < n; ++i) block[i] = text.at(position + i);
            size_t sent = 0;
            while (sent < n && !stop_.load()) {
                pollfd p{descriptor, POLLOUT, 0};
                // The 20 ms limit lets the loop notice stop_ while the line is full.
                if (::poll(&p, 1, 20) <= 0) continue;
                const ssize_t w = ::write(descriptor, block.data() + sent, n - sent);
                if (w > 0) {
                    sent += static_cast<size_t>(w);
                    written_ += static_cast<uint64_t>(w);
                } else if (w < 0 && errno != EAGAIN && errno != EINTR) {
                    stop_ = true;
                }
            }
            position += sent;
        }
        // Also set after an early stop, so only written() tells whether the total went out.
        done_ = true;
    });
}

FloodWriter::~FloodWriter() { stop(); }

void FloodWriter::stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
}

size_t PeakResidentBytes() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    // Linux reports ru_maxrss in kibibytes.
    return static_cast<size_t>(usage.ru_maxrss) * 1024;
}
