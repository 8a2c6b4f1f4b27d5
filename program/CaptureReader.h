// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading a capture for a replay: regular files only, in chunks, never more
// than the file held when it was opened. Devices, FIFOs and folders are
// refused at once instead of blocking or reading without end.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A file that reports no length (as those under /proc do) is read up to this.
inline constexpr uint64_t kCaptureUnsizedLimit = 16u << 20;

// The most one next() returns, whatever it is asked for.
inline constexpr uint64_t kCaptureMostPerRead = 1u << 20;

class CaptureReader {
public:
    explicit CaptureReader(const std::string& path);
    ~CaptureReader();
    CaptureReader(const CaptureReader&) = delete;
    CaptureReader& operator=(const CaptureReader&) = delete;

    // Empty while all is well; else one German line saying why not.
    const std::string& error() const { return error_; }
    // The next bytes, at most `most` (and kCaptureMostPerRead); empty at the
    // end or after an error.
    std::vector<uint8_t> next(size_t most);

private:
    void fail(const char* why);  // a text with the path as %1

    std::string path_;
    std::string error_;
    int fd_ = -1;
    bool sized_ = false;
    uint64_t left_ = 0;
};
