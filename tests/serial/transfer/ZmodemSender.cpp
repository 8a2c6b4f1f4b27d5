// SPDX-License-Identifier: GPL-3.0-or-later
#include "ZmodemSender.h"

#include <poll.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <optional>

namespace {

// Plays the sending side of a ZMODEM session over one descriptor. The free functions build the
// wire bytes, taking each CRC over the plain bytes before escapes or hex digits are applied, while
// Line moves them and picks the receiver's hex headers out of the input. SendWithZmodem alternates
// the two, waiting for an answer at each turn of the protocol. One deadline covers the whole
// session, and unused input stays in Line between calls.
constexpr uint8_t kZdle = 0x18;
enum Frame : uint8_t { ZRQINIT = 0, ZRINIT = 1, ZFILE = 4, ZSKIP = 5, ZFIN = 8, ZRPOS = 9, ZDATA = 10, ZEOF = 11 };
enum SubpacketEnd : uint8_t { ZCRCE = 'h', ZCRCG = 'i', ZCRCW = 'k' };
// A receiver cancels with five CAN (ZDLE) in a row at least.
constexpr size_t kCancelRun = 5;

// Bitwise CRC-16 with polynomial 0x1021, high bit first, starting from 0, so a header of five zero
// bytes has CRC 0.
uint16_t crc16(const std::string& bytes) {
    uint16_t crc = 0;
    for (unsigned char b : bytes) {
        crc ^= static_cast<uint16_t>(b << 8);
        for (int i = 0; i < 8; ++i) crc = static_cast<uint16_t>(crc & 0x8000 ? (crc << 1) ^ 0x1021 : crc << 1);
    }
    return crc;
}

std::string escaped(const std::string& bytes) {
    std::string out;
    for (unsigned char b : bytes) {
        // The 0x7f mask catches these control bytes with the high bit set too: 0x11 goes out as
        // 0x18 0x51, 0x91 as 0x18 0xd1.
        const bool special =
            b == kZdle || (b & 0x7f) == 0x10 || (b & 0x7f) == 0x11 || (b & 0x7f) == 0x13 || (b & 0x7f) == 0x0d;
        if (special) {
            out += static_cast<char>(kZdle);
            out += static_cast<char>(b ^ 0x40);
        } else {
            out += static_cast<char>(b);
        }
    }
    return out;
}

std::string header(uint8_t type, uint32_t position) {
    std::string h(1, static_cast<char>(type));
    // Lowest byte first: 1000 becomes e8 03 00 00. The CRC goes the other way, high byte first.
    for (int i = 0; i < 4; ++i) h += static_cast<char>(position >> (8 * i) & 0xff);
    return h;
}

std::string withCrc(std::string bytes) {
    const uint16_t crc = crc16(bytes);
    bytes += static_cast<char>(crc >> 8);
    bytes += static_cast<char>(crc & 0xff);
    return bytes;
}

std::string hexHeader(uint8_t type, uint32_t position = 0) {
    // The literal is split because B is a hex digit and would join the \x18 escape.
    std::string text = "**\x18"
                       "B";
    for (unsigned char b : withCrc(header(type, position))) {
        char two[3];
        std::snprintf(two, sizeof two, "%02x", b);
        text += two;
    }
    return text + "\r\x8a";
}

std::string binaryHeader(uint8_t type, uint32_t position = 0) {
    return "*\x18"
           "A" +
           escaped(withCrc(header(type, position)));
}

std::string subpacket(const std::string& data, uint8_t end) {
    // The CRC covers the end byte but not the ZDLE before it. The end byte goes out unescaped, as
    // ZDLE plus that byte is the end mark.
    const uint16_t crc = crc16(data + static_cast<char>(end));
    std::string crcBytes{static_cast<char>(crc >> 8), static_cast<char>(crc & 0xff)};
    return escaped(data) + static_cast<char>(kZdle) + static_cast<char>(end) + escaped(crcBytes);
}

class Line {
public:
    Line(int fd, std::chrono::steady_clock::time_point deadline) : fd_(fd), deadline_(deadline) {}

    bool write(const std::string& bytes) {
        for (size_t done = 0; done < bytes.size();) {
            pollfd p{fd_, POLLOUT, 0};
            if (!waitFor(p)) return false;
            const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
            if (n > 0) done += static_cast<size_t>(n);
        }
        return true;
    }

    // The type of the next hex header the receiver sends.
    std::optional<uint8_t> next() {
        for (;;) {
            // Type, position and CRC are seven bytes, hence 14 digits. A header that has come only
            // in part waits in in_ for the next read.
            if (const size_t at = in_.find("\x18"
                                           "B");
                at != std::string::npos && in_.size() >= at + 2 + 14) {
                const auto type = static_cast<uint8_t>(std::stoi(in_.substr(at + 2, 2), nullptr, 16));
                in_.erase(0, at + 2 + 14);
                return type;
            }
            pollfd p{fd_, POLLIN, 0};
            if (!waitFor(p)) return std::nullopt;
            char buffer[4096];
            const ssize_t n = ::read(fd_, buffer, sizeof buffer);
            if (n > 0) in_.append(buffer, static_cast<size_t>(n));
        }
    }

    // Whether the receiver has sent its cancel sequence so far.
    bool cancelled() {
        char buffer[4096];
        // Needs a non-blocking descriptor, or the loop would hang once the input is drained. The
        // bytes stay in in_, so a run of CANs split over two reads is still found.
        for (ssize_t n; (n = ::read(fd_, buffer, sizeof buffer)) > 0;) in_.append(buffer, static_cast<size_t>(n));
        return in_.find(std::string(kCancelRun, static_cast<char>(kZdle))) != std::string::npos;
    }

    // The next header that is not one of `passed`.
    std::optional<uint8_t> nextBut(uint8_t passed) {
        std::optional<uint8_t> type;
        do type = next();
        while (type && *type == passed);
        return type;
    }

private:
    bool waitFor(pollfd& p) {
        while (std::chrono::steady_clock::now() < deadline_)
            if (::poll(&p, 1, 10) > 0) return true;
        return false;
    }
    int fd_;
    std::chrono::steady_clock::time_point deadline_;
    std::string in_;
};

}  // namespace

bool SendWithZmodem(int fd, const std::vector<ZmodemSenderFile>& files, std::chrono::milliseconds limit) {
    Line line(fd, std::chrono::steady_clock::now() + limit);
    if (!line.write("rz\r" + hexHeader(ZRQINIT)) || line.next() != ZRINIT) return false;
    for (const ZmodemSenderFile& file : files) {
        const uint64_t told = file.Size ? file.Size : file.Data.size();
        const std::string info = file.Name + '\0' + std::to_string(told) + " 0 100644" + '\0';
        if (!line.write(binaryHeader(ZFILE) + subpacket(info, ZCRCW))) return false;
        // Repeated ZRINITs are passed over. On a timeout the answer is empty, equals neither type
        // below and so ends in false.
        const auto answer = line.nextBut(ZRINIT);
        if (answer == ZSKIP) continue;
        if (answer != ZRPOS) return false;
        if (told > file.Data.size()) {
            // Without end, a kibibyte at a time, until the receiver cancels.
            const std::string piece(1024, 'x');
            if (!line.write(binaryHeader(ZDATA))) return false;
            // ZCRCG lets the next subpacket follow without an answer. The cancel ends the whole
            // session: later files and ZFIN are not sent.
            while (!line.cancelled())
                if (!line.write(subpacket(piece, ZCRCG))) return false;
            return true;
        }
        const auto size = static_cast<uint32_t>(file.Data.size());
        // ZCRCE closes the data frame, so ZEOF can follow at once, its position being the number
        // of data bytes.
        if (!line.write(binaryHeader(ZDATA) + subpacket(file.Data, ZCRCE) + hexHeader(ZEOF, size))) return false;
        if (line.nextBut(ZRPOS) != ZRINIT) return false;
    }
    if (!line.write(hexHeader(ZFIN)) || line.nextBut(ZRINIT) != ZFIN) return false;
    return line.write("OO");
}
