// SPDX-License-Identifier: GPL-3.0-or-later
#include "Decode.h"

#include "Markdown.h"
#include "NativeNames.h"

#include "emulation/DecodeChunk.h"

namespace seq {
namespace {

// Runs a byte sequence through the terminal's own DecodeChunk() without a window and turns what
// happened into text for a table cell. decode() builds a connected context of fixed size and
// colours, and a recording link takes the place of the real one. Native codes land in the outcome
// directly, while replies and the other calls on the link are noted there as strings. describe()
// then joins these parts into one line.
std::string point(int64_t x, int64_t y) { return std::to_string(x) + ", " + std::to_string(y); }

// Notes calls instead of acting on them. Replies and effects go to separate lists, each in call
// order, so the order between a reply and an effect is not kept.
struct RecordingLink : DecoderLink {
    // Not owned: the outcome must outlive the link, as it does in decode(), where it is declared
    // first.
    Outcome* outcome;
    explicit RecordingLink(Outcome* o) : outcome(o) {}
    void reply(const std::string& text) override { outcome->answers.push_back(text); }
    void setCursorDuringOutput(bool on) override {
        outcome->effects.push_back(on ? "cursor shown while text is printed" : "cursor hidden while text is printed");
    }
    void openGraphicsWindow(int64_t width, int64_t height) override {
        outcome->effects.push_back("graphics window " + std::to_string(width) + "\u00D7" + std::to_string(height));
    }
    void clearGraphicsWindow() override { outcome->effects.push_back("graphics window cleared"); }
    void setDrawingColour(int64_t colour) override {
        outcome->effects.push_back("drawing colour " + std::to_string(colour));
    }
    void plot(int64_t x, int64_t y) override { outcome->effects.push_back("point " + point(x, y)); }
    void lineTo(int64_t x, int64_t y) override { outcome->effects.push_back("line to " + point(x, y)); }
    void setTitle(const std::string& title) override { outcome->effects.push_back("title \u201C" + title + "\u201D"); }
};

}  // namespace

Outcome decode(std::string_view emulation, std::string_view bytes, LineEnds lineEnds) {
    Outcome outcome;
    RecordingLink link(&outcome);
    DecoderContext context;
    // Settings not assigned here keep the defaults of DecoderContext.
    context.settings.terminalEmulation = std::string(emulation);
    context.settings.makeLFCR = lineEnds.makeLFCR;
    context.settings.crMovesToColumnOne = lineEnds.crMovesToColumnOne;
    context.connected = true;
    context.textColumns = kColumns;
    context.textRows = kRows;
    context.fontColor = kFontColour;
    context.backgroundColor = kBackgroundColour;
    context.link = &link;
    // Both calls below share this state, so the second goes on where the takeover left off.
    zel::emulation::DecoderState state;
    // DecodeChunk() needs this string, but its content is not part of the outcome.
    std::string printer;
    // What an emulation sends when it takes over the window is not the sequence's.
    DecodeChunk(context, "", state, outcome.native, printer);
    outcome.native.clear();
    DecodeChunk(context, bytes, state, outcome.native, printer);
    return outcome;
}

std::string describe(const Outcome& outcome) {
    std::string text;
    const auto add = [&](const std::string& part) {
        if (!text.empty()) text += "; ";
        text += part;
    };
    // Native codes are left out only when they are empty and an answer or effect can stand in
    // their place, so the cell always gets at least one part.
    if (!outcome.native.empty() || (outcome.answers.empty() && outcome.effects.empty()))
        add(code(spellNative(outcome.native)));
    for (const std::string& answer : outcome.answers) add("answers " + code(spellAnsi(answer)));
    for (const std::string& effect : outcome.effects) add(effect);
    return text;
}

}  // namespace seq
