// SPDX-License-Identifier: GPL-3.0-or-later
#include "serial/monitor/SendLine.h"

#include "platform/Hex.h"

#include <algorithm>
#include <utility>

using zel::serial::LineEndChoice;
using zel::serial::SendLineEnd;

namespace {

// Turns an entry of the send line into the bytes that go out, walks through earlier entries, and
// converts that history to and from one settings string. SendLineBytes handles an entry: hex goes
// through ParseHexBytes, text gets the bytes of its row in kSendLineEnds. SendHistory holds the
// entries, the position of a walk and the draft; adding or replacing entries ends the walk, so the
// position never points into a changed list.
int hexValue(char c) { return zel::HexValues[static_cast<uint8_t>(c)]; }

bool isBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

const LineEndChoice& SendLineEndChoice(SendLineEnd end) {
    for (const LineEndChoice& c : kSendLineEnds)
        if (c.end == end) return c;
    // A value without a row gets the first one, so the reference returned points into the table in
    // either case.
    return kSendLineEnds.front();
}

std::optional<SendLineEnd> SendLineEndForKey(std::string_view key) {
    for (const LineEndChoice& c : kSendLineEnds)
        if (c.key == key) return c.end;
    return std::nullopt;
}

std::optional<std::string> ParseHexBytes(std::string_view entry) {
    std::string bytes;
    size_t at = 0;
    while (at < entry.size()) {
        if (isBlank(entry[at])) {
            ++at;
            continue;
        }
        // A group of digits up to the next blank: whole pairs only.
        size_t end = at;
        while (end < entry.size() && !isBlank(entry[end])) ++end;
        // Checked before the pairs are read, so that at + 1 below stays inside the group: "4865"
        // gives two bytes, "486" fails the whole entry.
        if ((end - at) % 2 != 0) return std::nullopt;
        for (; at < end; at += 2) {
            const int high = hexValue(entry[at]);
            const int low = hexValue(entry[at + 1]);
            if (high < 0 || low < 0) return std::nullopt;
            // "48" gives 4 * 16 + 8 = 72, the letter H.
            bytes += static_cast<char>(high * 16 + low);
        }
    }
    if (bytes.empty()) return std::nullopt;
    return bytes;
}

std::optional<std::string> SendLineBytes(std::string_view entry, bool hex, SendLineEnd end) {
    // Hex entries are exact: a line end is typed as its byte.
    if (hex) return ParseHexBytes(entry);
    std::string bytes(entry);
    bytes += SendLineEndChoice(end).bytes;
    return bytes;
}

namespace zel::serial {
void SendHistory::add(std::string entry) {
    // The walk ends before the entry is judged, so sending an empty or repeated entry ends it too.
    at_.reset();
    draft_.clear();
    if (entry.empty() || (!entries_.empty() && entries_.back() == entry)) return;
    entries_.push_back(std::move(entry));
    while (entries_.size() > kLimit) entries_.pop_front();
}

std::optional<std::string> SendHistory::older(const std::string& fieldText) {
    if (entries_.empty()) return std::nullopt;
    if (!at_) {
        draft_ = fieldText;
        at_ = entries_.size() - 1;
        return entries_[*at_];
    }
    // With three entries the calls return index 2, 1, 0 and then nothing; the position stays at 0,
    // so newer() goes on from there.
    if (*at_ == 0) return std::nullopt;
    return entries_[--*at_];
}

std::optional<std::string> SendHistory::newer() {
    if (!at_) return std::nullopt;
    if (*at_ + 1 < entries_.size()) return entries_[++*at_];
    at_.reset();
    return std::exchange(draft_, {});
}

void SendHistory::setEntries(std::deque<std::string> entries) {
    entries_ = std::move(entries);
    // Empty entries go before the trimming, so they take no place within kLimit.
    std::erase(entries_, std::string());
    while (entries_.size() > kLimit) entries_.pop_front();
    at_.reset();
    draft_.clear();
}
}  // namespace zel::serial

std::string EncodeSendHistory(const std::deque<std::string>& entries) {
    std::string value;
    for (const std::string& e : entries) {
        if (!value.empty()) value += '\n';
        for (char c : e) {
            // The backslash is escaped as well, or a typed backslash followed by n would come back
            // as a line feed.
            if (c == '\\')
                value += "\\\\";
            else if (c == '\n')
                value += "\\n";
            else
                value += c;
        }
    }
    return value;
}

std::deque<std::string> DecodeSendHistory(std::string_view value) {
    std::deque<std::string> entries;
    if (value.empty()) return entries;
    std::string entry;
    for (size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (c == '\n') {
            entries.push_back(std::exchange(entry, {}));
        } else if (c == '\\' && i + 1 < value.size()) {
            // An escaped character other than n stands for itself; a lone backslash at the very
            // end is kept by the branch below.
            entry += value[++i] == 'n' ? '\n' : value[i];
        } else {
            entry += c;
        }
    }
    // The last entry has no separator after it, so it is stored here.
    entries.push_back(std::move(entry));
    return entries;
}
