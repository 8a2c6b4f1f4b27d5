// SPDX-License-Identifier: GPL-3.0-or-later
#include "program/CaptureReader.h"
#include "platform/Translate.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

// Every failure here goes through fail(), which leaves fd_ at -1; next() then returns only empty
// chunks.
CaptureReader::CaptureReader(const std::string& path) : path_(path) {
    // Non-blocking, so that a FIFO without a writer does not hold the open.
    fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd_ < 0) {
        fail(QT_TRANSLATE_NOOP("CaptureReader", "Datei „%1“ kann nicht gelesen werden"));
        return;
    }
    struct stat st {};
    if (::fstat(fd_, &st) != 0) {
        fail(QT_TRANSLATE_NOOP("CaptureReader", "Datei „%1“ kann nicht gelesen werden"));
        return;
    }
    // Tested on the open descriptor, not on the path, so the file checked is the file read.
    if (!S_ISREG(st.st_mode)) {
        fail(QT_TRANSLATE_NOOP("CaptureReader", "Datei „%1“ ist keine gewöhnliche Datei"));
        return;
    }
    // Size zero can mean an empty file or one that reports no length; only reading tells them
    // apart, so both get the unsized limit.
    sized_ = st.st_size > 0;
    left_ = sized_ ? static_cast<uint64_t>(st.st_size) : kCaptureUnsizedLimit;
}

CaptureReader::~CaptureReader() {
    if (fd_ >= 0) ::close(fd_);
}

void CaptureReader::fail(const char* why) {
    error_ = zel::fillIn(zel::translate("CaptureReader", why), {path_});
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

std::vector<uint8_t> CaptureReader::next(size_t most) {
    std::vector<uint8_t> chunk;
    if (fd_ < 0 || most == 0) return chunk;
    // Bytes appended to a sized file after opening are ignored. An unsized file of exactly 16 MiB
    // ends without an error.
    if (left_ == 0) {
        // A file without a length that still has bytes is longer than we read.
        uint8_t probe = 0;
        if (!sized_ && ::read(fd_, &probe, 1) > 0)
            fail(QT_TRANSLATE_NOOP("CaptureReader", "Datei „%1“ ist zu lang (mehr als 16 MiB ohne Längenangabe)"));
        return chunk;
    }
    // The smallest bound wins: asked for 4 MiB with 3 MiB left, this reads 1 MiB.
    chunk.resize(static_cast<size_t>(std::min<uint64_t>({most, left_, kCaptureMostPerRead})));
    ssize_t n;
    do n = ::read(fd_, chunk.data(), chunk.size());
    while (n < 0 && errno == EINTR);
    if (n < 0) {
        fail(QT_TRANSLATE_NOOP("CaptureReader", "Datei „%1“ kann nicht gelesen werden"));
        chunk.clear();
        return chunk;
    }
    chunk.resize(static_cast<size_t>(n));
    // A short read only lowers left_. A read of zero ends the file for good, even if it shrank
    // below its recorded size.
    left_ = n == 0 ? 0 : left_ - static_cast<uint64_t>(n);
    if (n == 0) sized_ = true;  // the end: nothing more to probe
    return chunk;
}
