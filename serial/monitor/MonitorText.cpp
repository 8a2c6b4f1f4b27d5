// SPDX-License-Identifier: GPL-3.0-or-later
#include "serial/monitor/MonitorText.h"

#include "platform/Time.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

using zel::serial::Direction;
using zel::serial::MonitorRecord;
using zel::serial::MonitorRun;

namespace {

// Renders monitor records as runs of readable text, hex rows or both, under headers with time and
// direction. MonitorPlainText() sends its records through one MonitorRenderer, whose render()
// decides on a header and then hands the bytes to readable() and HexRows(). The renderer carries
// state from record to record: the last sequence number, a line break still owed, and the start of
// a cut UTF-8 character per direction. Records must therefore come in order, with reset() before
// an unrelated set.
constexpr std::array<std::string_view, 32> kControlNames = {
    "NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS",  "HT", "LF",  "VT",  "FF", "CR", "SO", "SI",
    "DLE", "DC1", "DC2", "DC3", "DC4", "NAK", "SYN", "ETB", "CAN", "EM", "SUB", "ESC", "FS", "GS", "RS", "US"};
constexpr uint8_t kDelete = 127;
constexpr uint8_t kLineFeed = 10;
constexpr uint8_t kFirstPrintable = 32;
constexpr char32_t kFirstPrintableAfterC1 = 0xA0;
constexpr char kHexDigits[] = "0123456789ABCDEF";

size_t index(Direction d) { return d == Direction::Received ? 0 : 1; }

std::string hexByte(uint8_t b) { return {kHexDigits[b >> 4], kHexDigits[b & 0xF]}; }
std::string escaped(uint8_t b) { return "<" + hexByte(b) + ">"; }

bool isContinuation(uint8_t b) { return (b & 0xC0) == 0x80; }

// The length of the UTF-8 character a lead byte starts, 0 for a byte that
// starts none; the range the second byte must lie in rules out overlong
// forms, surrogates and values beyond U+10FFFF.
struct Lead {
    size_t length;
    uint8_t secondLow, secondHigh;
};
Lead leadOf(uint8_t b) {
    // C0 and C1 fall through to length 0, as they could only start overlong forms of ASCII.
    if (b >= 0xC2 && b <= 0xDF) return {2, 0x80, 0xBF};
    if (b == 0xE0) return {3, 0xA0, 0xBF};
    // Must be tested before the range E1 to EF, which includes ED: a second byte of A0 or more
    // after ED would encode a surrogate.
    if (b == 0xED) return {3, 0x80, 0x9F};
    if (b >= 0xE1 && b <= 0xEF) return {3, 0x80, 0xBF};
    if (b == 0xF0) return {4, 0x90, 0xBF};
    if (b >= 0xF1 && b <= 0xF3) return {4, 0x80, 0xBF};
    if (b == 0xF4) return {4, 0x80, 0x8F};
    return {0, 0, 0};
}

// How many bytes from at form a valid start of a character: its length when
// complete, fewer when the text ends inside it, 0 when malformed.
size_t validPrefix(std::string_view s, size_t at, const Lead& lead) {
    // The lead byte was already judged by leadOf(), so counting starts at 1. E2 82 at the end of
    // the text gives 2 of 3, while E2 41 gives 0.
    size_t k = 1;
    for (; k < lead.length && at + k < s.size(); ++k) {
        const auto b = static_cast<uint8_t>(s[at + k]);
        const bool ok = k == 1 ? b >= lead.secondLow && b <= lead.secondHigh : isContinuation(b);
        if (!ok) return 0;
    }
    return k;
}

char32_t codePointOf(std::string_view s, size_t at, size_t length) {
    const auto lead = static_cast<uint8_t>(s[at]);
    // The mask keeps the lead byte's payload bits and relies on the caller having validated all
    // the bytes. For E2 82 AC the length 3 gives the mask 0F, and cp goes from 2 to 0x82 to
    // 0x20AC.
    char32_t cp = lead & (0xFF >> (length + 1));
    for (size_t k = 1; k < length; ++k) cp = (cp << 6) | (static_cast<uint8_t>(s[at + k]) & 0x3F);
    return cp;
}

}  // namespace

std::string_view ControlName(uint8_t byte) {
    if (byte < kControlNames.size()) return kControlNames[byte];
    if (byte == kDelete) return "DEL";
    return {};
}

std::string WallClockStamp(int64_t absoluteMs) {
    constexpr const char* kNoTime = "--:--:--.---";
    int64_t unixMs = 0;
    // Signed overflow would be undefined, so a time too far out to convert is caught here and
    // shown as dashes.
    if (__builtin_add_overflow(absoluteMs, static_cast<int64_t>(zel::kUnixToAbsoluteOffset) * 1000, &unixMs))
        return kNoTime;
    // Rounds down rather than toward zero, which keeps ms within 0 to 999 before 1970 as well: -1
    // becomes second -1 with 999 ms, not second 0 with -1 ms.
    const auto seconds = static_cast<time_t>(unixMs >= 0 ? unixMs / 1000 : (unixMs + 1) / 1000 - 1);
    const auto ms = static_cast<int>(unixMs - static_cast<int64_t>(seconds) * 1000);
    struct tm local {};
    if (!localtime_r(&seconds, &local)) return kNoTime;
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d.%03d", local.tm_hour, local.tm_min, local.tm_sec, ms);
    return text;
}

std::string SincePreviousStamp(int64_t ms) {
    const int64_t m = std::max<int64_t>(ms, 0);
    char text[40];
    std::snprintf(text, sizeof text, "+%lld.%03lld", static_cast<long long>(m / 1000),
                  static_cast<long long>(m % 1000));
    return text;
}

std::string HexRows(std::string_view bytes, uint64_t offset) {
    std::string out;
    for (size_t row = 0; row < bytes.size(); row += kHexRowBytes) {
        const std::string_view part = bytes.substr(row, kHexRowBytes);
        char place[24];
        std::snprintf(place, sizeof place, "  %04llx  ", static_cast<unsigned long long>(offset + row));
        if (row) out += '\n';
        out += place;
        for (size_t k = 0; k < kHexRowBytes; ++k) {
            if (k < part.size()) {
                out += hexByte(static_cast<uint8_t>(part[k]));
                out += ' ';
            } else {
                // Three blanks replace the two digits and the space of a missing byte, so the
                // character column lines up in a short last row.
                out += "   ";
            }
        }
        out += ' ';
        for (char c : part) {
            const auto b = static_cast<uint8_t>(c);
            out += b >= kFirstPrintable && b < kDelete ? c : '.';
        }
    }
    return out;
}

namespace zel::serial {
bool MonitorRenderer::shows(Direction direction) const {
    if (filter == MonitorFilter::ReceivedOnly) return direction == Direction::Received;
    if (filter == MonitorFilter::SentOnly) return direction == Direction::Sent;
    return true;
}

void MonitorRenderer::reset() {
    empty_ = true;
    breakPending_ = false;
    lastSeq_ = 0;
    for (std::string& p : pending_) p.clear();
}

std::string MonitorRenderer::header(const MonitorRecord& record) const {
    const std::string stamp =
        stamps == TimeStamps::WallClock ? WallClockStamp(record.startMs) : SincePreviousStamp(record.sincePreviousMs);
    return stamp + " " + std::string(record.direction == Direction::Received ? kReceivedArrow : kSentArrow);
}

std::string MonitorRenderer::readable(Direction direction, std::string_view bytes, size_t indent) {
    std::string& pending = pending_[index(direction)];
    // Bytes held back from this direction's last record go in front: E2 82 there and AC here
    // decode as one character.
    std::string joined = std::move(pending);
    pending.clear();
    joined.append(bytes);
    const std::string_view s = joined;
    std::string out;
    for (size_t at = 0; at < s.size();) {
        // The break owed by a line feed is written only when another byte follows, possibly in a
        // later record, so text ending in a line feed leaves no empty indented line.
        if (breakPending_) {
            out += '\n';
            out.append(indent, ' ');
            breakPending_ = false;
        }
        const auto b = static_cast<uint8_t>(s[at]);
        if (const std::string_view name = ControlName(b); !name.empty()) {
            out += '<';
            out += name;
            out += '>';
            breakPending_ = b == kLineFeed;
            ++at;
            continue;
        }
        if (b < 0x80) {
            out += static_cast<char>(b);
            ++at;
            continue;
        }
        const Lead lead = leadOf(b);
        const size_t valid = lead.length ? validPrefix(s, at, lead) : 0;
        if (valid && valid < lead.length) {
            // The text ends inside a character: its rest comes later.
            pending.assign(s.substr(at));
            break;
        }
        if (!valid) {
            out += escaped(b);
            // Only one byte is skipped, so a good character right after a stray byte is still
            // found: E2 41 gives "<E2>A".
            ++at;
            continue;
        }
        // U+0080 to U+009F are well-formed but are control characters without a name here, so
        // their bytes are shown instead: C2 85 becomes "<C2><85>".
        if (codePointOf(s, at, valid) < kFirstPrintableAfterC1) {
            for (size_t k = 0; k < valid; ++k) out += escaped(static_cast<uint8_t>(s[at + k]));
        } else {
            out.append(s.substr(at, valid));
        }
        at += valid;
    }
    return out;
}

void MonitorRenderer::render(const MonitorRecord& record, std::vector<MonitorRun>& out) {
    if (!shows(record.direction)) return;
    // A hidden record returns above without touching lastSeq_, so the next shown one fails the +1
    // test and gets its own header. A lastSeq_ of 0 means nothing has been rendered since the
    // reset.
    const bool continuing = record.continues && lastSeq_ != 0 && record.seq == lastSeq_ + 1;
    lastSeq_ = record.seq;
    std::string text;
    size_t indent = 0;
    if (!continuing) {
        const std::string head = header(record);
        if (!empty_) text += '\n';
        text += head;
        // The arrow is one character of three bytes.
        indent = head.size() - kReceivedArrow.size() + 2;
        breakPending_ = false;
    } else {
        indent = header(record).size() - kReceivedArrow.size() + 2;
    }
    empty_ = false;
    if (mode != MonitorMode::Hex) {
        const std::string line = readable(record.direction, record.bytes, indent);
        // In Both mode the record being continued ended in hex rows, so this text needs an
        // indented line of its own, unless it is empty.
        if (!continuing)
            text += ' ';
        else if (mode == MonitorMode::Both && !line.empty())
            text += '\n' + std::string(indent, ' ');
        text += line;
    }
    if (mode != MonitorMode::Text) {
        text += '\n';
        text += HexRows(record.bytes, record.offset);
        // The hex rows have already ended the text line; a break still owed would add an empty
        // one.
        breakPending_ = false;
    }
    out.push_back({record.direction, std::move(text)});
}
}  // namespace zel::serial

std::string MonitorPlainText(const std::vector<MonitorRecord>& records, zel::serial::MonitorMode mode,
                             zel::serial::MonitorFilter filter, zel::serial::TimeStamps stamps) {
    zel::serial::MonitorRenderer renderer;
    renderer.mode = mode;
    renderer.filter = filter;
    renderer.stamps = stamps;
    std::vector<MonitorRun> runs;
    for (const MonitorRecord& r : records) renderer.render(r, runs);
    std::string text;
    for (const MonitorRun& run : runs) text += run.text;
    // When the filter hides every record, the result stays empty instead of being a lone line end.
    if (!text.empty()) text += '\n';
    return text;
}
