// SPDX-License-Identifier: GPL-3.0-or-later
#include "ScriptRunner.h"

#include "ScriptSyntax.h"

#include "emulation/DecodeChunk.h"
#include "emulation/NativeCodeNames.h"
#include "program/CommandLine.h"
#include "runtime/text/Text.h"
#include "runtime/windows/CellText.h"
#include "runtime/windows/CellWord.h"
#include "runtime/windows/VideoMemory.h"
#include "serial/settings/EmulationChoice.h"

#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <span>
#include <utility>

namespace script {

namespace {

// The window that all output is printed to and that the screen checks read.
constexpr uint8_t kWindow = 0;
constexpr int64_t kShortScreen = 24;  // the line count of a VT100 and of "set rows 24"
constexpr int64_t kWholeScreen = 25;

// What the decoder tells the program, recorded for "reply" and "link".
struct ScriptLink : DecoderLink {
    // One string for answers and cursor reports in the order they arrive, so a check sees the
    // bytes but not how many calls made them.
    std::string replies;
    // One entry a call, in order, spelled as a script's "link" line must spell it.
    std::vector<std::string> calls;
    void reply(const std::string& text) override { replies += text; }
    void setCursorDuringOutput(bool on) override { calls.push_back(on ? "cursor on" : "cursor off"); }
    void openGraphicsWindow(int64_t width, int64_t height) override {
        // A width of 320 and a height of 200 are recorded as "open 320x200".
        calls.push_back("open " + std::to_string(width) + "x" + std::to_string(height));
    }
    void clearGraphicsWindow() override { calls.push_back("clear"); }
    void setDrawingColour(int64_t colour) override { calls.push_back("colour " + std::to_string(colour)); }
    void plot(int64_t x, int64_t y) override { calls.push_back("plot " + point(x, y)); }
    void lineTo(int64_t x, int64_t y) override { calls.push_back("line " + point(x, y)); }
    void setTitle(const std::string& title) override { calls.push_back("title " + title); }

private:
    static std::string point(int64_t x, int64_t y) { return std::to_string(x) + "," + std::to_string(y); }
};

// The runtime reports the cursor to a hook without a context: the one
// script that runs at a time.
ScriptLink* reportLink = nullptr;
// A copy of the context's connected flag, taken at each decode, because the hook cannot reach the
// context.
bool reportConnected = false;

// As the connection answers the report on the line.
void recordCursorReport(uint8_t n, int64_t line, int64_t column) {
    if (n != kWindow || !reportLink || !reportConnected) return;
    reportLink->replies += "\x1b[" + std::to_string(line) + ";" + std::to_string(column) + "R";
}

// Spells the calls for a failure message. An empty list reads "nothing", so the message does not
// end in a gap.
std::string joined(const std::vector<std::string>& calls) {
    std::string text;
    for (const std::string& call : calls) text += (text.empty() ? "" : " ") + Quoted(call);
    return text.empty() ? "nothing" : text;
}

// Runs one script. The input commands decode bytes and print the result, while codes_, printer_
// and link_ collect what came out; the checks compare these and empty them, or read window 0
// directly. The cursor hook finds its target through the global reportLink, so two Runners must
// not exist at once.
class Runner {
public:
    // The link is in place before the first screen is made, because freshScreen() already prints
    // and a report could arrive from then on. The function is held by reference and must outlive
    // the Runner.
    explicit Runner(const std::function<void()>& freshRuntime) : freshRuntime_(freshRuntime) {
        context_.settings.terminalEmulation.clear();  // none until the script chooses
        context_.connected = true;
        context_.link = &link_;
        reportLink = &link_;
        zel::text::SetCursorReportHook(&recordCursorReport);
        freshScreen();
    }
    // link_ goes away with the Runner, so the hook and the pointer to it are withdrawn first.
    // Otherwise a later cursor report would write into a destroyed object.
    ~Runner() {
        zel::text::SetCursorReportHook(nullptr);
        reportLink = nullptr;
    }

    std::vector<Failure> run(const std::string& path) {
        // Read as binary, so line ends arrive unchanged; the loop below takes off the "\r" of a CR
        // LF file itself.
        std::ifstream in(path, std::ios::binary);
        if (!in) return {{0, "cannot read " + path}};
        std::string text;
        // The counter is a member so that fail() can stamp each message with the current line.
        // Skipped lines are counted too, which keeps the numbers true to the file.
        for (line_ = 1; std::getline(in, text); ++line_) {
            while (!text.empty() && (text.back() == '\r' || text.back() == ' ' || text.back() == '\t')) text.pop_back();
            const size_t start = text.find_first_not_of(" \t");
            // "#" starts a comment as the first character after the indentation; further along it
            // is ordinary text, as in a quoted string.
            if (start == std::string::npos || text[start] == '#') continue;
            const size_t end = text.find_first_of(" \t", start);
            // For a command without arguments end is npos; the count is then far too large and
            // substr cuts it to the rest of the line.
            const std::string command = text.substr(start, end - start);
            const std::string rest = end == std::string::npos ? "" : text.substr(end + 1);
            if (!perform(command, rest)) break;
        }
        return failures_;
    }

private:
    // Notes the failure and returns nothing, so a check can leave with "return fail(...)". Going
    // on or stopping is decided by the bool of perform().
    void fail(const std::string& message) { failures_.push_back({line_, message}); }

    // False when the script cannot go on.
    bool perform(const std::string& command, const std::string& rest) {
        // This command and "codes" get the rest of the line as written, because they have their
        // own parsers; SplitWords would break a run such as 'a b' at the blank.
        if (command == "emulation") return chooseEmulation(rest);
        if (command == "codes") {
            codes(rest);
            return true;
        }
        std::string error;
        const std::optional<std::vector<Word>> words = SplitWords(rest, error);
        // Badly written arguments spoil this command alone, so the script goes on. An unknown
        // command further down ends it.
        if (!words) {
            fail(command + ": " + error);
            return true;
        }
        using Action = void (Runner::*)(const std::vector<Word>&);
        // The commands that take split words. A new one needs an entry here and a method with the
        // same signature; the table is built once and shared by all Runners.
        static const std::map<std::string, Action> kActions = {
            {"push", &Runner::push},   {"setup", &Runner::setup},   {"screen", &Runner::screen},
            {"text", &Runner::text},   {"cursor", &Runner::cursor}, {"cell", &Runner::cell},
            {"reply", &Runner::reply}, {"link", &Runner::link},     {"printer", &Runner::printer},
            {"set", &Runner::set},     {"reset", &Runner::reset},
        };
        const auto action = kActions.find(command);
        if (action == kActions.end()) {
            fail("unknown command \"" + command + "\"");
            return false;
        }
        // Without an emulation there is nothing to decode with, and the checks after it would fail
        // one after another, so the script ends here.
        if ((action->first == "push" || action->first == "setup") && context_.settings.terminalEmulation.empty()) {
            fail(action->first + " before any emulation");
            return false;
        }
        (this->*action->second)(*words);
        return true;
    }

    // --- Input ------------------------------------------------------------

    bool chooseEmulation(const std::string& name) {
        const std::optional<std::string> full = EmulationForName(name);
        if (!full) {
            fail("unknown emulation \"" + name + "\"");
            return false;
        }
        // The name must be set before fitRows(), which takes the line count from it, and the rows
        // must be set before enter() prints anything.
        context_.settings.terminalEmulation = *full;
        fitRows();
        enter();
        return true;
    }

    // Entering the emulation: printed, not listed.
    void enter() {
        // An empty chunk brings no input, so what the decoder makes here comes from the change of
        // emulation alone. It bypasses codes_, so the next "codes" lists just the pushes.
        std::string data;
        decode("", data);
        print(data);
    }

    // state_ lives on between calls, so a sequence begun in one push can end in the next. The
    // printer copy is gathered here for push, setup and entering alike.
    void decode(std::string_view chunk, std::string& data) {
        std::string printer;
        // Taken here because the caller prints after decoding, and the hook may fire during that
        // printing: "set connected off" therefore silences cursor reports from the next push on.
        reportConnected = context_.connected;
        DecodeChunk(context_, chunk, *state_, data, printer);
        printer_ += printer;
    }

    static void print(const std::string& data) {
        t_Print(kWindow, std::span(reinterpret_cast<const uint8_t*>(data.data()), data.size()));
    }

    void push(const std::vector<Word>& words) { receive("push", words, true); }
    void setup(const std::vector<Word>& words) { receive("setup", words, false); }

    // Both commands decode and print in the same way; "setup" merely leaves its codes out of
    // codes_. Its printer copy, answers and calls are still recorded, and a later "printer",
    // "reply" or "link" sees them.
    void receive(const char* command, const std::vector<Word>& words, bool listed) {
        if (words.size() != 1 || !words[0].quoted) return fail(std::string(command) + " takes one quoted string");
        std::string data;
        decode(words[0].text, data);
        print(data);
        if (listed) codes_ += data;
    }

    // The runtime comes first, since the window table, the rows and the colours below all act on
    // the new window. Settings, colours, the "set rows" choice and the failures so far are kept.
    void freshScreen() {
        freshRuntime_();
        state_ = std::make_unique<zel::emulation::DecoderState>();
        codes_.clear();
        printer_.clear();
        link_.replies.clear();
        link_.calls.clear();
        // Read from the new window, so the decoder and the screen agree on the width.
        context_.textColumns = WindowTable[kWindow].TextWidth;
        fitRows();
        applyColours();
    }

    // A "set rows" choice wins over the emulation's own line count: after "set rows 25" even a
    // 24-line emulation gets 25. The setting, the window and textRows are changed together,
    // because the decoder and the screen must agree on the last line.
    void fitRows() {
        const bool shortScreen = rows_.value_or(UsesTwentyFourLines(context_.settings.terminalEmulation));
        context_.settings.twentyFourLines = shortScreen;
        context_.textRows = zel::text::SetTextLastLine(kWindow, shortScreen ? kShortScreen : kWholeScreen);
    }

    // Printed directly and not added to codes_, so changing colours does not disturb the next
    // "codes".
    void applyColours() {
        std::string commands;
        AppendColourCommands(commands, context_.fontColor, context_.backgroundColor);
        print(commands);
    }

    // The decoder state is new after freshScreen(), so the emulation has to be entered again,
    // unless none has been chosen yet.
    void reset(const std::vector<Word>& words) {
        if (!words.empty()) return fail("reset takes nothing");
        freshScreen();
        if (!context_.settings.terminalEmulation.empty()) enter();
    }

    // Each branch that looks at the value as well as the key lets a wrong value fall through to
    // the last one: "set rows 30" is reported as an unknown setting. The on/off keys report a
    // wrong value themselves.
    void set(const std::vector<Word>& words) {
        // Writes the field for "on" or "off" and otherwise leaves it as it was, with a failure
        // noted.
        const auto on = [&](bool& field) {
            if (words.size() == 2 && (words[1].text == "on" || words[1].text == "off"))
                field = words[1].text == "on";
            else
                fail("set " + words[0].text + " takes on or off");
        };
        const std::string key = words.empty() ? "" : words[0].text;
        TerminalSettings& s = context_.settings;
        if (key == "cr" && words.size() == 2 && (words[1].text == "column1" || words[1].text == "newline")) {
            s.crMovesToColumnOne = words[1].text == "column1";
        } else if (key == "ignorecrlf") {
            on(s.ignoreCRLF);
        } else if (key == "lfcr") {
            on(s.makeLFCR);
        } else if (key == "showctrl") {
            on(s.showCtrlCharacters);
        } else if (key == "printer") {
            on(s.dumpPrinter);
        } else if (key == "connected") {
            on(context_.connected);
        } else if (key == "rows" && words.size() == 2 && (words[1].text == "24" || words[1].text == "25")) {
            // Stays chosen across "reset" and a change of emulation, until another "set rows"
            // replaces it.
            rows_ = words[1].text == "24";
            fitRows();
        } else if (key == "charset" && words.size() == 2 && charsetNamed(words[1].text)) {
            // The star takes off the outer optional, which the condition has just checked. What is
            // assigned may still be empty, and that is how "default" clears an earlier choice.
            s.charset = *charsetNamed(words[1].text);
        } else if (key == "colours" && words.size() == 3 && paletteIndex(words[1]) && paletteIndex(words[2])) {
            // Kept in the context as well as printed, so freshScreen() can apply the same colours
            // after a "reset".
            context_.fontColor = *paletteIndex(words[1]);
            context_.backgroundColor = *paletteIndex(words[2]);
            applyColours();
        } else {
            fail("unknown setting: set" + (rest(words).empty() ? "" : " " + rest(words)));
        }
    }

    // A set by its script name; nothing inside for "default" (the emulation's own).
    static std::optional<std::optional<zel::emulation::Charset>> charsetNamed(const std::string& name) {
        static const std::map<std::string, std::optional<zel::emulation::Charset>> kNames = {
            {"latin1", zel::emulation::Charset::Latin1},
            {"utf8", zel::emulation::Charset::Utf8},
            {"cp437", zel::emulation::Charset::Cp437},
            {"default", {}}};
        const auto found = kNames.find(name);
        // Empty on the outside means an unknown name, while "default" is found and is empty on the
        // inside.
        if (found == kNames.end()) return std::nullopt;
        return found->second;
    }

    // Accepts 0 to 15, the values that fit in one half of a cell's colour byte; 16 or -1 gives
    // nothing.
    static std::optional<int> paletteIndex(const Word& word) {
        const std::optional<int> n = Number(word.text);
        return n && *n >= 0 && *n <= 15 ? n : std::nullopt;
    }

    // Puts the words back together for a message. Quoted ones are escaped again, so control bytes
    // stay readable.
    static std::string rest(const std::vector<Word>& words) {
        std::string text;
        for (const Word& w : words) text += (text.empty() ? "" : " ") + (w.quoted ? Quoted(w.text) : w.text);
        return text;
    }

    // --- Checks -----------------------------------------------------------

    void codes(const std::string& spelled) {
        std::string error;
        const std::optional<std::string> expected = ParseNativeCodes(spelled, &error);
        // Taken and emptied before the spelling is checked, so neither a mismatch nor a misspelt
        // line leaves old codes for the next "codes" to trip over.
        const std::string made = std::exchange(codes_, {});
        if (!expected) return fail("codes: " + error);
        // The bytes are compared, not their spelling, so a run of text may be divided in the
        // script as one likes.
        if (made != *expected)
            fail("codes: expected " + SpellNativeCodes(*expected) + "\n                  got " +
                 SpellNativeCodes(made));
    }

    // A place on window 0's text screen; nothing (and a failure) outside it.
    std::optional<std::pair<int, int>> place(const std::string& command, const std::vector<Word>& words) {
        // Looks at the first word alone; counting the words is left to the caller.
        const auto p = words.empty() ? std::nullopt : Place(words[0].text);
        const t_Window& w = WindowTable[kWindow];
        // The upper bounds keep cellIndex() within the window's cells, so the checks may read
        // memory with the place they get.
        if (!p || p->first < 1 || p->first > w.TextHeight || p->second < 1 || p->second > w.TextWidth) {
            fail(command + " needs ROW,COL on the screen (" + std::to_string(w.TextHeight) + " rows, " +
                 std::to_string(w.TextWidth) + " columns)");
            return std::nullopt;
        }
        return p;
    }

    // Turns a place counted from 1 into an offset counted from 0, row after row: with 80 columns,
    // row 2, column 3 is 80 + 2 = 82.
    static int64_t cellIndex(int row, int column) { return (row - 1) * WindowTable[kWindow].TextWidth + (column - 1); }

    void screen(const std::vector<Word>& words) {
        if (words.empty() || words.size() > 2 || (words.size() == 2 && !words[1].quoted))
            return fail("screen takes ROW and a quoted string");
        // A row is checked as a place in column 1: "5" becomes "5,1". A stray "5,2" becomes
        // "5,2,1", which Place() refuses.
        const auto p = place("screen", {Word{words[0].text + ",1"}});
        if (!p) return;
        RuntimeGuard guard;
        const t_Window& w = WindowTable[kWindow];
        std::string row(reinterpret_cast<const char*>(Memory + w.TextMemoryStart + cellIndex(p->first, 1)),
                        static_cast<size_t>(w.TextWidth));
        // Without a string the row is expected to be blank.
        std::string expected = words.size() == 2 ? words[1].text : "";
        while (!row.empty() && row.back() == ' ') row.pop_back();
        while (!expected.empty() && expected.back() == ' ') expected.pop_back();
        if (row != expected)
            fail("screen " + words[0].text + ": expected " + Quoted(expected) + "\n" +
                 std::string(11 + words[0].text.size(), ' ') + "got " + Quoted(row));
    }

    // The row as text: the characters the cells show, through the one
    // reading copying uses (a two-cell character once, a mark after its base).
    void text(const std::vector<Word>& words) {
        // The string is required here, unlike in "screen": a blank row is written as "".
        if (words.size() != 2 || !words[1].quoted) return fail("text takes ROW and a quoted string");
        const auto p = place("text", {Word{words[0].text + ",1"}});
        if (!p) return;
        std::string row;
        {
            // Held just while the window and its cells are read; the comparison below works on the
            // copy in row.
            RuntimeGuard guard;
            const t_Window& w = WindowTable[kWindow];
            for (int column = 1; column <= w.TextWidth; ++column)
                zel::windows::AppendCellText(row, zel::windows::CellContentAt(w, cellIndex(p->first, column)));
        }
        std::string expected = words[1].text;
        while (!row.empty() && row.back() == ' ') row.pop_back();
        while (!expected.empty() && expected.back() == ' ') expected.pop_back();
        if (row != expected)
            fail("text " + words[0].text + ": expected " + Quoted(expected) + "\n" +
                 std::string(9 + words[0].text.size(), ' ') + "got " + Quoted(row));
    }

    void cursor(const std::vector<Word>& words) {
        if (words.size() != 1) return fail("cursor takes ROW,COL");
        const auto p = place("cursor", words);
        if (!p) return;
        RuntimeGuard guard;
        const t_Window& w = WindowTable[kWindow];
        // The window counts both positions from 1, as the script does, so they are compared
        // without an offset.
        if (w.TextVpos != p->first || w.TextHpos != p->second)
            fail("cursor: expected " + words[0].text + ", got " + std::to_string(w.TextVpos) + "," +
                 std::to_string(w.TextHpos));
    }

    void cell(const std::vector<Word>& words) {
        const auto p = place("cell", words);
        if (!p) return;
        uint8_t colour;
        uint32_t word;
        {
            RuntimeGuard guard;
            const t_Window& w = WindowTable[kWindow];
            // The colour plane has one byte a cell in the same order as the text, so the same
            // index serves both.
            colour = Memory[w.colourPlaneStart() + cellIndex(p->first, p->second)];
            word = zel::windows::CellContentAt(w, cellIndex(p->first, p->second)).Word;
        }
        // The upper half of the byte is the foreground: 0xC0 gives fg 12 and bg 0. The order must
        // match names below, since one index is used for both.
        const int got[] = {colour >> 4, colour & 15, WordRendition(word)};
        const char* const names[] = {"fg", "bg", "rendition"};
        // The place and then pairs make an odd count of at least three, as in "cell 1,1 fg 12".
        if (words.size() < 3 || words.size() % 2 == 0)
            return fail("cell takes ROW,COL and fg N, bg N, rendition N or some of them");
        for (size_t i = 1; i + 1 < words.size(); i += 2) {
            size_t which = 0;
            while (which < std::size(names) && words[i].text != names[which]) ++which;
            const auto wanted = Number(words[i + 1].text);
            // An unknown name or a value that is not a number ends the check, while a plain
            // mismatch below does not, so several wrong properties of a cell are all reported.
            if (which == std::size(names) || !wanted)
                return fail("cell: \"" + words[i].text + " " + words[i + 1].text + "\"?");
            if (*wanted != got[which])
                fail("cell " + words[0].text + ": expected " + names[which] + " " + words[i + 1].text + ", got " +
                     std::to_string(got[which]));
        }
    }

    void reply(const std::vector<Word>& words) {
        if (words.size() > 1 || (words.size() == 1 && !words[0].quoted))
            return fail("reply takes one quoted string or nothing");
        const std::string expected = words.empty() ? "" : words[0].text;
        // Emptied even when the comparison fails, so one wrong answer does not spoil the next
        // "reply".
        const std::string sent = std::exchange(link_.replies, {});
        if (sent != expected) fail("reply: expected " + Quoted(expected) + ", got " + Quoted(sent));
    }

    void link(const std::vector<Word>& words) {
        std::vector<std::string> expected;
        for (const Word& w : words) {
            if (!w.quoted) return fail("link takes quoted calls");
            expected.push_back(w.text);
        }
        // The whole list is compared, so a missing, extra or reordered call fails. Without
        // arguments the expected list is empty.
        const std::vector<std::string> calls = std::exchange(link_.calls, {});
        if (calls != expected) fail("link: expected " + joined(expected) + ", got " + joined(calls));
    }

    void printer(const std::vector<Word>& words) {
        // The string is required: an empty printer copy is checked with "".
        if (words.size() != 1 || !words[0].quoted) return fail("printer takes one quoted string");
        const std::string copy = std::exchange(printer_, {});
        if (copy != words[0].text) fail("printer: expected " + Quoted(words[0].text) + ", got " + Quoted(copy));
    }

    // A reference, not a copy: the function passed in must live as long as the Runner.
    const std::function<void()>& freshRuntime_;
    DecoderContext context_;
    std::unique_ptr<zel::emulation::DecoderState> state_;  // atomics inside: made anew, not assigned
    ScriptLink link_;
    std::optional<bool> rows_;  // "set rows": 24 lines or not, whatever the emulation
    // Codes made by "push" since the last "codes" or "reset".
    std::string codes_;
    std::string printer_;
    std::vector<Failure> failures_;
    int line_ = 0;
};

}  // namespace

// The temporary Runner lasts until the end of this statement, so the result is copied out before
// its destructor removes the hook.
std::vector<Failure> RunScript(const std::string& path, const std::function<void()>& freshRuntime) {
    return Runner(freshRuntime).run(path);
}

}  // namespace script
