// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Macros: a port's named sequences of steps, one step a line:
//   send TEXT          TEXT with \r, \n, \t, \\ and \xHH
//   wait MS TEXT       until TEXT was received, at most MS milliseconds
//   pause MS
// Pure; the controller runs them through the sender.
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zel::serial {

inline constexpr size_t kMostMacros = 24;  // Ctrl+F1…F12, Ctrl+Shift+F1…F12
inline constexpr size_t kMostMacroSteps = 100;
inline constexpr size_t kLongestMacroName = 40;
inline constexpr size_t kLongestMacroLine = 1024;
inline constexpr int64_t kLongestMacroWaitMs = 600'000;

struct MacroStep {
    enum class Kind { Send, WaitFor, Pause } kind = Kind::Pause;
    std::string text;  // decoded: the bytes to send or to wait for
    int64_t ms = 0;    // the pause, or the wait's limit
    bool operator==(const MacroStep&) const = default;
};

struct MacroSteps {
    std::vector<MacroStep> steps;
    size_t errorLine = 0;  // 1-based; 0: none
    std::string error;     // in words for the user
    bool ok() const { return errorLine == 0; }
};

// Empty lines are skipped; a text with nothing is no step.
MacroSteps ParseMacroSteps(std::string_view text);

// \r, \n, \t, \\ and \xHH made bytes; nothing for a malformed escape.
std::optional<std::string> DecodeMacroText(std::string_view text);

}  // namespace zel::serial

// What a macro's wait looks at: the tail of what was received since it began.
struct MacroWatch {
    static constexpr size_t kKept = 2 * zel::serial::kLongestMacroLine;
    std::mutex mutex;
    std::string tail;

    // Bytes received, main thread.
    void add(const std::vector<uint8_t>& data) {
        std::lock_guard lock(mutex);
        tail.append(reinterpret_cast<const char*>(data.data()), data.size());
        if (tail.size() > kKept) tail.erase(0, tail.size() - kKept);
    }
    // Whether text came since the wait began (begin: it begins now); the sender's thread.
    bool seen(const std::string& text, bool begin) {
        std::lock_guard lock(mutex);
        if (begin) tail.clear();
        return tail.find(text) != std::string::npos;
    }
};
