// SPDX-License-Identifier: GPL-3.0-or-later
#include "serial/controller/Macros.h"

#include "platform/Translate.h"

#include <array>
#include <charconv>

namespace zel::serial {
namespace {

// Turns a macro's text into steps the sender can run, without touching a port. ParseMacroSteps
// takes the text line by line, splits off the first word and checks what follows it, using
// DecodeMacroText for texts and milliseconds for times. The first bad line ends the parse with its
// number and a translated reason, and no steps are returned.
struct Escape {
    char letter;
    char byte;
};
constexpr std::array<Escape, 4> kEscapes = {{{'r', '\r'}, {'n', '\n'}, {'t', '\t'}, {'\\', '\\'}}};

std::string said(const char* text) { return zel::translate("Macros", text); }

// Gives -1 for a character that is no hex digit, which DecodeMacroText also uses for a digit
// beyond the end.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<int64_t> milliseconds(std::string_view text) {
    int64_t n = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
    // The whole text must be the number: "500ms", " 500" and an empty text are refused, as is
    // 600001, while 0 and 600000 pass.
    if (text.empty() || error != std::errc{} || end != text.data() + text.size() || n < 0 || n > kLongestMacroWaitMs)
        return std::nullopt;
    return n;
}

// The first word and the rest after one blank.
std::pair<std::string_view, std::string_view> split(std::string_view line) {
    // Only one blank is taken away, so further blanks belong to the text: "send  a" sends a blank
    // and an "a".
    const size_t blank = line.find(' ');
    if (blank == std::string_view::npos) return {line, {}};
    return {line.substr(0, blank), line.substr(blank + 1)};
}

}  // namespace

std::optional<std::string> DecodeMacroText(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        if (++i == text.size()) return std::nullopt;
        // Exactly two digits are needed: \x1b gives 1 * 16 + 11 = 27, and \x1 at the end of the
        // text is malformed. The loop's own step then passes the second digit.
        if (text[i] == 'x') {
            const int high = i + 1 < text.size() ? hexDigit(text[i + 1]) : -1;
            const int low = i + 2 < text.size() ? hexDigit(text[i + 2]) : -1;
            if (high < 0 || low < 0) return std::nullopt;
            out += static_cast<char>(high * 16 + low);
            i += 2;
            continue;
        }
        bool known = false;
        for (const Escape& escape : kEscapes)
            if (escape.letter == text[i]) {
                out += escape.byte;
                known = true;
            }
        if (!known) return std::nullopt;
    }
    return out;
}

MacroSteps ParseMacroSteps(std::string_view text) {
    MacroSteps result;
    // Counts blank lines too, so that an error names the line the user sees in the editor.
    size_t number = 0;
    auto fail = [&](std::string why) {
        result.errorLine = number;
        result.error = std::move(why);
        // Drops the steps read so far, so that a caller can't run half a macro.
        result.steps.clear();
        return result;
    };
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        ++number;
        // Text with CR LF line ends would otherwise carry the CR into the last word or the sent
        // bytes.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.find_first_not_of(' ') == std::string_view::npos) continue;
        // Decoding never lengthens a text, so this limit also keeps each awaited text well within
        // the tail MacroWatch keeps.
        if (line.size() > kLongestMacroLine) return fail(said(QT_TRANSLATE_NOOP("Macros", "Zeile zu lang")));
        // Checked after the blank lines are skipped: 100 steps with blank lines between or after
        // them are fine, a 101st step is not.
        if (result.steps.size() == kMostMacroSteps) return fail(said(QT_TRANSLATE_NOOP("Macros", "zu viele Schritte")));
        const auto [word, rest] = split(line);
        MacroStep step;
        if (word == "send") {
            const auto bytes = DecodeMacroText(rest);
            if (!bytes || bytes->empty())
                return fail(said(QT_TRANSLATE_NOOP("Macros", "„send“ braucht einen Text (mit \\r, \\n, \\xHH)")));
            step = {MacroStep::Kind::Send, *bytes, 0};
        } else if (word == "wait") {
            // For "wait 500 ok" the rest is "500 ok", which gives the limit 500 and the text "ok".
            // A wait without a text fails below, since an empty text would be found at once.
            const auto [limit, wanted] = split(rest);
            const auto ms = milliseconds(limit);
            const auto bytes = DecodeMacroText(wanted);
            if (!ms || !bytes || bytes->empty())
                return fail(said(QT_TRANSLATE_NOOP("Macros", "„wait“ braucht Millisekunden und einen Text")));
            step = {MacroStep::Kind::WaitFor, *bytes, *ms};
        } else if (word == "pause") {
            const auto ms = milliseconds(rest);
            if (!ms) return fail(said(QT_TRANSLATE_NOOP("Macros", "„pause“ braucht Millisekunden (bis 600000)")));
            step = {MacroStep::Kind::Pause, {}, *ms};
        } else {
            return fail(
                zel::fillIn(said(QT_TRANSLATE_NOOP("Macros", "unbekannter Schritt „%1“ (send, wait, pause)")), {word}));
        }
        result.steps.push_back(std::move(step));
    }
    return result;
}

}  // namespace zel::serial
