// SPDX-License-Identifier: GPL-3.0-or-later
// zeldump: what an emulation's decoder makes of a capture, one native code a
// line by name (emulation/NativeCodeNames.h), a run of text a line of its own.
//
//   zeldump -t EMULATION FILE.cap
//
// EMULATION is a name of the command line (vt52, adm3a, ansi, "DEC VT52",
// ...). The decoder runs as for a connected port with the default settings
// on a screen of 80 columns and the emulation's line count. What it sends
// back and tells the program comes in its place among the codes, as lower
// case lines: reply "...", cursor on|off, title "...", open WxH, clear,
// colour N, plot X,Y, line X,Y.
#include "emulation/DecodeChunk.h"
#include "emulation/NativeCodeNames.h"
#include "program/CaptureReader.h"
#include "program/CommandLine.h"
#include "serial/settings/EmulationChoice.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

using zel::emulation::DecoderState;

namespace {

constexpr size_t kReadChunk = 4096;
constexpr size_t kLongestTextLine = 64;
constexpr int64_t kColumns = 80;
constexpr int64_t kShortScreen = 24, kWholeScreen = 25;

int usage() {
    std::fputs("usage: zeldump -t EMULATION FILE\n"
               "  EMULATION: vt52, adm3a, hazeltine, soroc, tvi950, tty, tty-noesc, zelterminal, ansi, ...\n",
               stderr);
    return 2;
}

// Bytes in double quotes, controls and bytes beyond ASCII escaped.
std::string quoted(std::string_view bytes) {
    std::string out = "\"";
    for (const char c : bytes) {
        const auto v = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (v == 0x1b) {
            out += "\\e";
        } else if (v < 32 || v >= 127) {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02x", v);
            out += hex;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// Writes the words of the decoded codes, and the link's calls where they
// happen: a call first writes the codes decoded before it.
class Dump : public DecoderLink {
public:
    void chunk(const DecoderContext& context, std::string_view bytes, DecoderState& state) {
        data_.clear();
        written_ = 0;
        std::string printer;
        DecodeChunk(context, bytes, state, data_, printer);
        speller_.feed(std::string_view(data_).substr(written_), words_);
        write();
    }
    void finish() {
        speller_.finish(words_);
        write();
    }

    void reply(const std::string& text) override { call("reply " + quoted(text)); }
    void setCursorDuringOutput(bool on) override { call(on ? "cursor on" : "cursor off"); }
    void openGraphicsWindow(int64_t width, int64_t height) override {
        call("open " + std::to_string(width) + "x" + std::to_string(height));
    }
    void clearGraphicsWindow() override { call("clear"); }
    void setDrawingColour(int64_t colour) override { call("colour " + std::to_string(colour)); }
    void plot(int64_t x, int64_t y) override { call("plot " + std::to_string(x) + "," + std::to_string(y)); }
    void lineTo(int64_t x, int64_t y) override { call("line " + std::to_string(x) + "," + std::to_string(y)); }
    void setTitle(const std::string& title) override { call("title " + quoted(title)); }

private:
    void call(const std::string& line) {
        // The decoder only appends to data while it runs.
        speller_.feed(std::string_view(data_).substr(written_), words_);
        written_ = data_.size();
        speller_.finish(words_);
        words_.push_back(line);
        write();
    }
    void write() {
        for (const std::string& word : words_) std::printf("%s\n", word.c_str());
        words_.clear();
    }

    NativeCodeSpeller speller_{kLongestTextLine};
    std::vector<std::string> words_;
    std::string data_;
    size_t written_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    std::optional<std::string> emulation;
    std::string path;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if ((arg == "-t" || arg == "--emulation") && i + 1 < argc) {
            emulation = EmulationForName(argv[++i]);
            if (!emulation) {
                std::fprintf(stderr, "zeldump: unknown emulation \"%s\"\n", argv[i]);
                return usage();
            }
        } else if (path.empty() && !arg.starts_with('-')) {
            path = arg;
        } else {
            return usage();
        }
    }
    if (!emulation || path.empty()) return usage();

    Dump dump;
    DecoderContext context;
    context.settings.terminalEmulation = *emulation;
    context.settings.twentyFourLines = UsesTwentyFourLines(*emulation);
    context.connected = true;
    context.textColumns = kColumns;
    context.textRows = context.settings.twentyFourLines ? kShortScreen : kWholeScreen;
    context.link = &dump;
    DecoderState state;

    CaptureReader reader(path);
    for (std::vector<uint8_t> bytes = reader.next(kReadChunk); !bytes.empty(); bytes = reader.next(kReadChunk))
        dump.chunk(context, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), state);
    dump.finish();
    if (!reader.error().empty()) {
        std::fprintf(stderr, "zeldump: %s\n", reader.error().c_str());
        return 1;
    }
    return 0;
}
