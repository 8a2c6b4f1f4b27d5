// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The connection window's send line: what an entry becomes on the line (its
// text and a chosen line end, or hex bytes) and the history of entries.
#include "platform/Translate.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

namespace zel::serial {
enum class SendLineEnd : uint8_t { None, CR, LF, CRLF };

struct LineEndChoice {
    SendLineEnd end;
    std::string_view label;  // as the window lists it
    std::string_view key;    // as the settings keep it
    std::string_view bytes;
};
}  // namespace zel::serial

inline constexpr std::array<zel::serial::LineEndChoice, 4> kSendLineEnds = {{
    {zel::serial::SendLineEnd::None, QT_TRANSLATE_NOOP("SendLine", "keine"), "none", ""},
    {zel::serial::SendLineEnd::CR, "CR", "cr", "\r"},
    {zel::serial::SendLineEnd::LF, "LF", "lf", "\n"},
    {zel::serial::SendLineEnd::CRLF, "CR LF", "crlf", "\r\n"},
}};

const zel::serial::LineEndChoice& SendLineEndChoice(zel::serial::SendLineEnd end);
// The line end a settings key names; nothing for an unknown key.
std::optional<zel::serial::SendLineEnd> SendLineEndForKey(std::string_view key);

// Hex bytes written as pairs of digits, either case, blanks between pairs
// optional ("48 65 6c 6c 6f 0d", "48656C"). Nothing for any other character,
// an odd digit in a group or an entry without a byte.
std::optional<std::string> ParseHexBytes(std::string_view entry);

// The bytes an entry sends: the hex bytes as they are, or the text with the
// line end. Nothing for malformed hex; an empty result sends nothing.
std::optional<std::string> SendLineBytes(std::string_view entry, bool hex, zel::serial::SendLineEnd end);

namespace zel::serial {
// The entries sent, oldest first, at most kLimit; Up and Down walk through
// them and back to what was being typed.
class SendHistory {
public:
    static constexpr size_t kLimit = 100;

    // Keeps an entry that was sent (not an empty one, nor one repeating the
    // newest) and ends any walk.
    void add(std::string entry);
    // One entry older / newer than the one shown; the field's text is kept
    // when a walk starts and comes back after the newest. Nothing when there
    // is nowhere further to go.
    std::optional<std::string> older(const std::string& fieldText);
    std::optional<std::string> newer();

    const std::deque<std::string>& entries() const { return entries_; }
    void setEntries(std::deque<std::string> entries);

private:
    std::deque<std::string> entries_;
    std::optional<size_t> at_;  // the entry shown during a walk
    std::string draft_;
};
}  // namespace zel::serial

// The history as one settings value and back: entries separated by line
// feeds, a backslash and a line feed escaped.
std::string EncodeSendHistory(const std::deque<std::string>& entries);
std::deque<std::string> DecodeSendHistory(std::string_view value);
