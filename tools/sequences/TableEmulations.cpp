// SPDX-License-Identifier: GPL-3.0-or-later
#include "TableEmulations.h"

#include "Decode.h"
#include "Markdown.h"
#include "NativeArguments.h"
#include "NativeNames.h"

#include "runtime/text/NativeCodes.h"

#include <iostream>
#include <string>

namespace seq {
namespace {

// Writes an emulation's translation tables as Markdown sections on standard output.
// writeTableEmulation() prints the headings and passes each table with its prefix bytes to
// writeTable(), which has rowOf() make a row for every entry that is not dropped. The meaning
// comes from the entry itself, while most results come from decoding the row's bytes through
// run(), so they show what the decoder does. Operations that need more bytes get example
// arguments, whose labels must agree with them.
struct Row {
    std::string received;
    std::string meaning;
    std::string result;
};

// The example line and column of cursor addressing, as the decoder sees them.
const std::string kAddressExample = "$)";
// Matches the bytes above: $ is 36 = 31 + 5, ) is 41 = 31 + 10.
const std::string kAddressLabel = "line 5, column 10: ";
// The Hazeltine's column and line: n - 1 + 96 means n - 1.
const std::string kLeadInAddressExample = "id";
const std::string kLeadInAddressLabel = "column 10, line 5: ";

// Each call decodes on a fresh terminal, so no row depends on the rows before it. Both line-end
// settings are off unless given.
std::string run(std::string_view emulation, const std::string& bytes, LineEnds lineEnds = {}) {
    return describe(decode(emulation, bytes, lineEnds));
}

// The input is the table's prefix and the character itself. What action.a and action.b hold
// depends on the operation, so they must not be read before the case is known.
Row rowOf(std::string_view name, const Emulation& emulation, const std::string& input, const DecodeAction& action) {
    Row row{code(spellBytes(input)), "", ""};
    switch (action.op) {
    // Leaves meaning and result empty; writeTable() skips such entries before they get here.
    case DecodeOp::Drop: break;
    case DecodeOp::Emit:
        row.meaning = controlMeaning(action.a);
        row.result = run(name, input);
        break;
    case DecodeOp::Pair:
        // After kCtrlEscape the second byte is the command and carries the meaning; otherwise the
        // first code is described.
        row.meaning = action.a == kCtrlEscape ? escapeMeaning(action.b) : controlMeaning(action.a);
        row.result = run(name, input);
        break;
    case DecodeOp::ScreenCommand:
        // Here a is the screen command and b its argument, so the number follows the meaning.
        row.meaning = std::string(escapeMeaning(action.a)) + ": " + std::to_string(action.b);
        row.result = run(name, input);
        break;
    case DecodeOp::LineFeed:
        row.meaning = "line feed";
        // Decoded twice, since the port's setting changes the outcome: first with it off, then in
        // brackets with it on.
        row.result = run(name, input) + " (\u201ELF als CR\u201C: " + run(name, input, {.makeLFCR = true}) + ")";
        break;
    case DecodeOp::CarriageReturn:
        row.meaning = "carriage return";
        row.result = run(name, input) +
                     " (\u201ECR nur an den Zeilenanfang\u201C: " + run(name, input, {.crMovesToColumnOne = true}) +
                     ")";
        break;
    case DecodeOp::Escape:
        row.meaning = "the next character is an escape command";
        row.result = "\u2014";
        break;
    case DecodeOp::StartAddress:
        // A lead-in of 0 means there is none; otherwise it stands in square brackets, as it may be
        // left out.
        row.received =
            code(spellBytes(input) +
                 (emulation.addressLeadIn != 0 ? " [" + byteName(emulation.addressLeadIn) + "]" : "") + " r c");
        row.meaning = "cursor to line, column: r = 31 + line, c = 31 + column; held on the screen";
        if (emulation.addressLeadIn != 0)
            row.meaning += "; an optional " + code(byteName(emulation.addressLeadIn)) + " may come first";
        // The example leaves out the optional lead-in and sends line and column directly.
        row.result = kAddressLabel + run(name, input + kAddressExample);
        break;
    case DecodeOp::LeadInAddress:
        row.received = code(spellBytes(input) + " c r");
        row.meaning = "cursor to column, line: c = column \u2212 1, r = line \u2212 1, each any byte (+ 96 the same)";
        // This addressing takes the column before the line, hence an example of its own.
        row.result = kLeadInAddressLabel + run(name, input + kLeadInAddressExample);
        break;
    case DecodeOp::Swallow:
        row.meaning = "ignored";
        row.result = "\u2014";
        break;
    case DecodeOp::ClearScreen:
        row.meaning = "clear the screen: display mode 0, normal video, the port's colours";
        row.result = run(name, input);
        break;
    case DecodeOp::AnswerDate:
        // The answer is the clock's: its form, not today's.
        row.meaning = "answers the date and time (local)";
        row.result = "answers " + code("HT dd.mm.yyyy HT hh:mm:ss HT");
        break;
    case DecodeOp::AnswerIdentity:
        row.meaning = "answers the emulation's name";
        row.result = run(name, input);
        break;
    case DecodeOp::AnswerSize:
        row.meaning = "answers the text window's size, columns x lines";
        row.result = run(name, input);
        break;
    case DecodeOp::Arguments: {
        // The entry holds the count in a and the command in b, the reverse of the parameter order.
        const ArgumentForm form = argumentForm(action.b, action.a);
        row.received = code(spellBytes(input) + " " + form.placeholders);
        row.meaning = form.meaning;
        // The form's example bytes complete the command, so that the decoder has something to
        // show.
        row.result = form.exampleLabel + ": " + run(name, input + form.example);
        break;
    }
    case DecodeOp::CursorHidden:
        row.meaning = "no cursor while received text is printed";
        row.result = run(name, input);
        break;
    case DecodeOp::CursorShown:
        row.meaning = "the cursor while received text is printed";
        row.result = run(name, input);
        break;
    case DecodeOp::GraphicsSet:
        row.meaning = "graphics mode: " + code("^") + " .. " + code("~") +
                      " show the graphics characters (blanks, \u2588, numerators, \u00B0 \u00B1 \u2192 \u2026 "
                      "\u00F7 \u2193, eight scan lines, subscripts \u2080 .. \u2089, \u00B6)";
        // Changing the set shows nothing by itself, so a "u" follows, which lies between ^ and ~.
        // The AsciiSet row sends the same letter, so the two can be compared.
        row.result = "then " + code("u") + ": " + run(name, input + "u");
        break;
    case DecodeOp::AsciiSet:
        row.meaning = "graphics mode ends";
        row.result = "then " + code("u") + ": " + run(name, input + "u");
        break;
    }
    // Applies to any operation, so it is added after the switch.
    if (action.keepEscape) row.meaning += "; the character after it is again an escape command";
    return row;
}

template <size_t N>
void writeTable(std::string_view name, const Emulation& emulation, const std::string& prefix,
                const std::array<DecodeAction, N>& table) {
    tableHeader({"Received", "Meaning", "Native codes, answer"});
    for (size_t c = 0; c < N; ++c) {
        // Dropped characters get no row; the text above the tables says what becomes of them.
        if (table[c].op == DecodeOp::Drop) continue;
        // The row has to be a named object: tableRow() gets views into its strings.
        const Row row = rowOf(name, emulation, prefix + static_cast<char>(c), table[c]);
        tableRow({row.received, row.meaning, row.result});
    }
    // The blank line ends the table; without it Markdown would take the text that follows for
    // another row.
    std::cout << '\n';
}

// Tells whether a table would have rows, so that an emulation without escape commands gets no
// empty section.
template <size_t N>
bool any(const std::array<DecodeAction, N>& table) {
    for (const DecodeAction& action : table)
        if (action.op != DecodeOp::Drop) return true;
    return false;
}

}  // namespace

void writeTableEmulation(std::string_view name, const Emulation& emulation) {
    std::cout << "## " << name << "\n\n";
    std::cout << "Characters from 32 on are printed";
    if (emulation.commandLeadIn != 0) std::cout << " (but " << code(byteName(emulation.commandLeadIn)) << ", below)";
    std::cout << "; control characters not listed are dropped.\n\n";
    std::cout << "### Control characters\n\n";
    writeTable(name, emulation, "", emulation.control);
    if (any(emulation.escape)) {
        std::cout << "### Escape commands\n\nA character after " << code("ESC")
                  << " that is not listed is dropped.\n\n";
        // The prefix is the ESC byte, so entry "Y" is decoded and spelled as ESC Y.
        writeTable(name, emulation, "\x1b", emulation.escape);
    }
    // 0 stands for no lead-in, and the section is then left out.
    if (emulation.commandLeadIn != 0) {
        const std::string leadIn = byteName(emulation.commandLeadIn);
        std::cout << "### Commands after " << code(leadIn) << "\n\n"
                  << code(leadIn) << " and a control character listed here are a command; " << code(leadIn)
                  << " before anything else is printed, and that character taken as usual.\n\n";
        writeTable(name, emulation, std::string(1, static_cast<char>(emulation.commandLeadIn)), emulation.afterLeadIn);
    }
}

}  // namespace seq
