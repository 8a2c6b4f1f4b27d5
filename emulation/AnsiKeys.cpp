#include "emulation/AnsiKeys.h"

#include "platform/Utf8.h"

#include <array>
#include <string_view>

namespace {

// The cursor keys' values (events/KeyTable.cpp) and what they send: the
// final byte after CSI (or SS3 under DECCKM), or a "~" sequence.
struct CursorKey {
    int64_t value;
    std::string_view normal, application;
};
constexpr std::array<CursorKey, 8> kCursorKeys = {{
    {11, "\x1b[A", "\x1bOA"},    // up
    {10, "\x1b[B", "\x1bOB"},    // down
    {21, "\x1b[C", "\x1bOC"},    // right
    {8, "\x1b[D", "\x1bOD"},     // left
    {2, "\x1b[H", "\x1bOH"},     // home
    {5, "\x1b[F", "\x1bOF"},     // end
    {18, "\x1b[5~", "\x1b[5~"},  // page up
    {3, "\x1b[6~", "\x1b[6~"},   // page down
}};

constexpr int64_t kFirstFunctionValue = 129;  // F1
constexpr std::array<std::string_view, 12> kFunctionKeys = {"\x1bOP",   "\x1bOQ",   "\x1bOR",   "\x1bOS",
                                                            "\x1b[15~", "\x1b[17~", "\x1b[18~", "\x1b[19~",
                                                            "\x1b[20~", "\x1b[21~", "\x1b[23~", "\x1b[24~"};

// Key positions whose value is shared with a control character.
constexpr int64_t kForwardDeleteKey = 117;
constexpr int64_t kInsertKey = 114;  // "Help" on the other desktop's keyboard, Insert on a PC's
constexpr int64_t kBackspaceKey = 51;
constexpr std::string_view kDelete = "\x1b[3~";
constexpr std::string_view kInsert = "\x1b[2~";
constexpr char kDEL = 0x7F;
constexpr char kESC = 0x1B;

}  // namespace

std::optional<std::string> AnsiKeyBytes(const t_AnsiKeyPress& key, bool applicationCursorKeys, t_Charset charset) {
    if (key.cursorKey)
        for (const CursorKey& k : kCursorKeys)
            if (k.value == key.value) return std::string(applicationCursorKeys ? k.application : k.normal);
    if (key.functionKey) {
        const int64_t index = key.value - kFirstFunctionValue;
        if (index >= 0 && index < static_cast<int64_t>(kFunctionKeys.size()))
            return std::string(kFunctionKeys[static_cast<size_t>(index)]);
        return std::string();  // F13 and on: nothing
    }
    if (key.keyCode == kForwardDeleteKey) return std::string(kDelete);
    if (key.keyCode == kInsertKey) return std::string(kInsert);
    if (key.keyCode == kBackspaceKey) return std::string(1, kDEL);
    if (key.alt && key.value >= 0 && key.value <= zel::utf8::kMaxCodePoint)
        if (std::optional<std::string> character = EncodeCharacter(charset, static_cast<char32_t>(key.value)))
            return kESC + *character;
    return std::nullopt;
}
