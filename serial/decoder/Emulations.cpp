#include "serial/decoder/Emulations.h"

#include <initializer_list>

namespace {

// One line of a sparse table. The code is used directly as an array index, so it must be below 32
// in the control and afterLeadIn lists, while an escape entry may use any byte value.
struct Entry {
    uint8_t code;
    DecodeAction action;
};

constexpr DecodeAction emit(uint8_t byte) { return {DecodeOp::Emit, byte}; }
constexpr DecodeAction pair(uint8_t first, uint8_t second) { return {DecodeOp::Pair, first, second}; }
constexpr DecodeAction same(uint8_t byte) { return emit(byte); }
constexpr DecodeAction keep(DecodeAction action) {
    action.keepEscape = true;
    return action;
}
constexpr DecodeAction arguments(uint8_t count, uint8_t command) {
    return {DecodeOp::Arguments, count, command};
}
constexpr DecodeAction kLineFeed{DecodeOp::LineFeed};
constexpr DecodeAction kEscape{DecodeOp::Escape};
constexpr DecodeAction kAddress{DecodeOp::StartAddress};
constexpr DecodeAction kClear{DecodeOp::ClearScreen};
constexpr DecodeAction kDate{DecodeOp::AnswerDate};
constexpr DecodeAction kIdentity{DecodeOp::AnswerIdentity};
constexpr DecodeAction kSize{DecodeOp::AnswerSize};

// The four escape commands most emulations share.
constexpr std::initializer_list<Entry> kCommonFour = {
    {26, kDate}, {'*', kClear}, {'Z', kIdentity}, {'z', kSize}};
constexpr std::initializer_list<Entry> kNone = {};

struct Layout {
    std::initializer_list<Entry> control;
    std::initializer_list<Entry> escape;
    std::initializer_list<Entry> commonEscape = kNone;
    uint8_t addressLeadIn = 0;
    bool native = false;
};

constexpr Emulation build(const Layout& layout) {
    Emulation e;
    for (const Entry& entry : layout.control) e.control[entry.code] = entry.action;
    for (const Entry& entry : layout.commonEscape) e.escape[entry.code] = entry.action;
    for (const Entry& entry : layout.escape) e.escape[entry.code] = entry.action;
    e.addressLeadIn = layout.addressLeadIn;
    e.native = layout.native;
    return e;
}

constexpr std::array<Emulation, kTerminalCount> kEmulations = {
    // 0 "TTY ohne Esc": ESC is dropped.
    build({.control = {{7, same(7)}, {8, same(8)}, {10, kLineFeed}, {12, same(12)}, {13, same(13)}},
           .escape = kNone}),
    // 1 "TTY"
    build({.control = {{2, emit(12)}, {7, same(7)}, {8, same(8)}, {10, kLineFeed}, {12, same(12)},
                       {13, same(13)}, {27, kEscape}},
           .escape = kNone,
           .commonEscape = kCommonFour}),
    // 2 "DEC VT52"; ESC "I" is the reverse line feed (up, scrolling down at the top).
    build({.control = {{7, same(7)}, {8, same(8)}, {10, kLineFeed}, {12, same(12)}, {13, same(13)},
                       {27, kEscape}},
           .escape = {{'A', emit(30)}, {'B', kLineFeed}, {'C', emit(28)}, {'D', emit(8)},
                      {'H', emit(25)}, {'I', emit(30)}, {'J', emit(11)}, {'K', emit(29)},
                      {'Y', kAddress}},
           .commonEscape = kCommonFour}),
    // 3 "Soroc IQ 120/140"
    build({.control = {{7, same(7)}, {8, same(8)}, {10, kLineFeed}, {11, emit(30)}, {12, emit(28)},
                       {13, same(13)}, {27, kEscape}, {30, emit(25)}},
           .escape = {{'(', emit(15)}, {')', emit(14)}, {'=', kAddress}, {'T', emit(29)},
                      {'Y', emit(11)}},
           .commonEscape = kCommonFour}),
    // 4 "Hazeltine 1500/1510": addressing starts with code 30.
    build({.control = {{7, same(7)}, {8, same(8)}, {10, kLineFeed}, {11, same(11)}, {12, same(12)},
                       {13, same(13)}, {14, same(14)}, {15, same(15)}, {25, same(25)},
                       {28, same(28)}, {29, same(29)}, {27, kEscape}, {30, kAddress},
                       {31, emit(30)}},
           .escape = kNone,
           .commonEscape = kCommonFour}),
    // 5 "ADM-3A": ESC itself starts addressing, optionally followed by "=".
    build({.control = {{7, same(7)}, {8, same(8)}, {10, kLineFeed}, {11, emit(30)}, {12, emit(28)},
                       {13, same(13)}, {26, emit(12)}, {27, kAddress}, {30, emit(25)}},
           .escape = kNone,
           .addressLeadIn = '='}),
    // 6 "TeleVideo 950"; code 30 homes, "t" and "y" are the lower-case forms of
    // "T" and "Y", ESC "G" carries one video attribute character that is not shown.
    build({.control = {{1, emit(25)}, {7, same(7)}, {8, same(8)}, {9, pair(27, 'i')},
                       {10, kLineFeed}, {11, emit(30)}, {12, emit(28)}, {13, same(13)},
                       {22, kLineFeed}, {26, emit(12)}, {27, kEscape}, {30, emit(25)},
                       {31, emit(18)}},
           .escape = {{'(', emit(14)}, {')', emit(15)}, {'=', kAddress}, {'T', emit(29)},
                      {'Y', emit(11)}, {'t', emit(29)}, {'y', emit(11)},
                      {'G', arguments(1, kDiscardArgument)}},
           .commonEscape = kCommonFour}),
    // 7 "ZelTerminal"
    build({.control = {{1, emit(18)}, {2, emit(25)}, {3, emit(23)}, {5, pair(27, 'e')},
                       {6, pair(27, 'f')}, {7, same(7)}, {8, same(8)}, {9, pair(27, 'i')},
                       {10, kLineFeed}, {11, emit(30)}, {12, same(12)}, {13, same(13)},
                       {14, same(14)}, {15, same(15)}, {18, emit(22)}, {20, pair(27, 'k')},
                       {21, emit(28)}, {27, kEscape}},
           .escape = {{3, arguments(1, kCommandDrawingColour)},
                      {7, arguments(4, kCommandGraphicsWindow)},
                      {9, pair(27, 'j')},
                      {12, arguments(4, kCommandLineTo)},
                      {16, arguments(4, kCommandPlot)},
                      {26, kDate},
                      {'*', kClear},
                      {'<', {DecodeOp::CursorHidden}},
                      {'=', arguments(2, kCommandAddress)},
                      {'>', {DecodeOp::CursorShown}},
                      {'@', emit(12)},
                      {'A', emit(30)},
                      {'B', kLineFeed},
                      {'C', emit(28)},
                      {'D', emit(8)},
                      {'E', emit(29)},
                      {'F', emit(11)},
                      {'G', emit(18)},
                      {'H', emit(25)},
                      {'I', keep(emit(30))},
                      {'J', keep(emit(8))},
                      {'K', keep(emit(28))},
                      {'L', emit(26)},
                      {'M', keep(kLineFeed)},
                      {'N', emit(14)},
                      {'O', emit(15)},
                      {'Z', kIdentity},
                      {'b', arguments(1, kCommandBackgroundColour)},
                      {'c', arguments(1, kCommandBorderColour)},
                      {'f', arguments(1, kCommandTextColour)},
                      {'g', emit(31)},
                      {'n', emit(19)},
                      {'s', emit(20)},
                      {'z', kSize}},
           .native = true}),
};

} // namespace

// The whole name must match, including case: "TTY" gives 1, although entry 0 begins with the same
// letters.
int emulationIndex(std::string_view name) {
    for (int i = 0; i < kTerminalCount; ++i)
        if (TerminalNames[i] == name) return i;
    return -1;
}

// The index must lie in 0..kTerminalCount - 1 and is not checked, so the -1 for an unknown name
// has to be handled before this call. The reference stays valid for the whole run of the program.
const Emulation& emulationAt(int index) { return kEmulations[static_cast<size_t>(index)]; }
