// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Feeding chunks to the decoder without a port: answers, the cursor switch
// and the graphics commands are recorded.
#include "NativeNames.h"
#include "emulation/DecodeChunk.h"
#include "emulation/EmulationRegistry.h"

#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

// In failure messages an emulation goes by its title.
inline std::ostream& operator<<(std::ostream& out, EmulationId id) { return out << TitleOf(id); }

namespace conn {

// Built byte by byte so that a code of 0 stays in the string; a C string would end there, and
// native commands do take 0 as an argument.
inline std::string bytes(std::initializer_list<int> codes) {
    std::string s;
    for (int c : codes) s += static_cast<char>(c);
    return s;
}
// The count must not be negative: cast to size_t it would become a huge length.
inline std::string repeat(int count, int code) {
    return std::string(static_cast<size_t>(count), static_cast<char>(code));
}

// Filled at start-up in order of definition, so strings built from these at namespace scope, like
// CSI in AnsiTablesTest.cpp, must be defined after them.
inline const std::string ESC = bytes({27});
inline const std::string CR = bytes({13});
inline const std::string LF = bytes({10});

struct RecordingLink : DecoderLink {
    std::vector<std::string> replies;
    std::vector<bool> cursorSwitches;
    // "open 640x400", "clear", "colour 15", "plot 3,4", "line 5,6".
    std::vector<std::string> graphics;
    void reply(const std::string& text) override { replies.push_back(text); }
    void setCursorDuringOutput(bool on) override { cursorSwitches.push_back(on); }
    void openGraphicsWindow(int64_t width, int64_t height) override {
        graphics.push_back("open " + std::to_string(width) + "x" + std::to_string(height));
    }
    void clearGraphicsWindow() override { graphics.push_back("clear"); }
    void setDrawingColour(int64_t colour) override { graphics.push_back("colour " + std::to_string(colour)); }
    void plot(int64_t x, int64_t y) override { graphics.push_back("plot " + point(x, y)); }
    void lineTo(int64_t x, int64_t y) override { graphics.push_back("line " + point(x, y)); }

private:
    static std::string point(int64_t x, int64_t y) { return std::to_string(x) + "," + std::to_string(y); }
};

// The context points to the link inside the same object. A copied or moved run would still report
// to the old object's link, so use each run where it was made.
struct DecodeRun {
    explicit DecodeRun(EmulationId emulation) {
        context.settings.terminalEmulation = std::string(TitleOf(emulation));
        context.settings.ignoreCRLF = false;
        context.connected = true;
        context.textColumns = 80;
        context.textRows = 24;
        context.link = &link;
    }
    DecodeRun& feed(std::string_view chunk) {
        // The decoder's state, data and printer carry over from call to call; a test that wants
        // only the later output clears data first.
        DecodeChunk(context, chunk, state, data, printer);
        return *this;
    }

    DecoderContext context;
    zel::emulation::DecoderState state;
    RecordingLink link;
    std::string data;
    std::string printer;
};

}  // namespace conn
