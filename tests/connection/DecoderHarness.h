/*
 * Runs the decoder on chosen chunks with fixed settings: one emulation, a connection marked as up
 * and a page of 80 by 24. Each feed hands over the same context, state and strings, so a sequence
 * can go on from one chunk to the next. Replies and cursor switches end up in the recording link.
 */
#pragma once
// Feeding chunks to the decoder without a port: answers and the cursor switch
// are recorded.
#include "serial/decoder/DecodeChunk.h"
#include "serial/decoder/Emulations.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace conn {

inline std::string bytes(std::initializer_list<int> codes) {
    std::string s;
    // Added one at a time, so a code of 0 is kept and does not end the string.
    for (int c : codes) s += static_cast<char>(c);
    return s;
}
inline std::string repeat(int count, int code) { return std::string(static_cast<size_t>(count), static_cast<char>(code)); }

inline const std::string ESC = bytes({27});
inline const std::string CR = bytes({13});
inline const std::string LF = bytes({10});

struct RecordingLink : DecoderLink {
    std::vector<std::string> replies;
    std::vector<bool> cursorSwitches;
    void reply(const std::string& text) override { replies.push_back(text); }
    void setCursorDuringOutput(bool on) override { cursorSwitches.push_back(on); }
};

struct DecodeRun {
    explicit DecodeRun(int emulation) {
        context.settings.terminalEmulation = std::string(TerminalNames[emulation]);
        context.settings.ignoreCRLF = false;
        context.connected = true;
        context.textColumns = 80;
        context.textRows = 24;
        // The context points into this same object, so a copied run would still report to the link
        // of the one it was copied from.
        context.link = &link;
    }
    DecodeRun& feed(std::string_view chunk) {
        DecodeChunk(context, chunk, state, data, printer);
        return *this;
    }

    DecoderContext context;
    t_TerminalDecoderState state;
    RecordingLink link;
    std::string data;
    std::string printer;
};

} // namespace conn
