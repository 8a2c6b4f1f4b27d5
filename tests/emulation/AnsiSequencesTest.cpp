// SPDX-License-Identifier: GPL-3.0-or-later
// The ANSI/VT100 emulation's tables of sequences (AnsiSequences.h) against
// its dispatch: every entry acts, and nothing the tables leave out does
// anything, from a fresh terminal or from one with every mode set.
#include "DecoderHarness.h"

#include "emulation/AnsiParser.h"
#include "emulation/AnsiSequences.h"
#include "emulation/AsciiCodes.h"

#include <gtest/gtest.h>

#include <span>
#include <tuple>

namespace {

using namespace conn;

struct TitleLink : RecordingLink {
    std::vector<std::string> titles;
    void setTitle(const std::string& title) override { titles.push_back(title); }
};

// Attributes, character sets, G1 shifted in, every mode (the keypad's too),
// a region, the alternate screen and a saved cursor: so that a sequence that resets
// something has something to reset.
const std::string kBusy = "\x1b(0\x1b)0\x0e\x1b[1;2;3;4;5;7;8;9;31;42m\x1b[4;20h\x1b[?1;6;2004;1049h\x1b[?7l\x1b["
                          "5;10r\x1b=\x1b"
                          "7";
// The PC's font on top (SGR 11), for SGR 10 to end; where controls print
// glyphs, so only a start for the attributes.
const std::string kBusyPc = kBusy + "\x1b[11m";

struct Probe : DecodeRun {
    explicit Probe(const std::string& start) : DecodeRun(EmulationId::Ansi) {
        context.link = &titleLink;
        feed(start);
        data.clear();
        titleLink = {};
    }
    TitleLink titleLink;
};

auto modesOf(const zel::emulation::AnsiTerminal& a) {
    return std::make_tuple(a.Attributes, a.PcFont, a.SpecialGraphics, a.Shifted, a.SavedAttributes,
                           a.SavedSpecialGraphics, a.SavedShifted, a.InsertMode, a.NewLineMode, a.OriginMode,
                           a.AutoWrap, a.AlternateScreen, a.RegionTop, a.RegionBottom, a.ApplicationCursorKeys.load(),
                           a.ApplicationKeypad.load(), a.BracketedPaste.load());
}

// Whether the bytes do anything from either start: native codes, an answer,
// a call of the link or a changed mode.
bool acts(const std::string& bytes) {
    for (const std::string& start : {std::string(), kBusy}) {
        Probe run(start);
        const auto before = modesOf(run.state.Ansi);
        run.feed(bytes);
        const TitleLink& link = run.titleLink;
        if (!run.data.empty() || !link.replies.empty() || !link.cursorSwitches.empty() || !link.titles.empty() ||
            modesOf(run.state.Ansi) != before)
            return true;
    }
    return false;
}

// SGR writes the colours whatever its numbers: only the attributes tell.
bool changesAttributes(const std::string& bytes) {
    for (const std::string& start : {std::string(), kBusy, kBusyPc}) {
        Probe run(start);
        const auto attributes = [&] { return std::make_pair(run.state.Ansi.Attributes, run.state.Ansi.PcFont); };
        const auto before = attributes();
        run.feed(bytes);
        if (attributes() != before) return true;
    }
    return false;
}

bool listed(std::span<const AnsiSequence> table, uint8_t marker, uint8_t byte, int parameter = kAnyParameter) {
    for (const AnsiSequence& s : table)
        if (s.marker == marker && byte >= s.first && byte <= s.last &&
            (s.parameter == kAnyParameter || parameter == kAnyParameter || s.parameter == parameter))
            return true;
    return false;
}

bool listed(std::span<const AnsiNumber> table, int64_t number) {
    for (const AnsiNumber& n : table)
        if (number >= n.first && number <= n.last) return true;
    return false;
}

// Whether the entries for this final byte each name the parameter they are for.
bool byParameter(uint8_t marker, uint8_t final) {
    for (const AnsiSequence& s : kAnsiCsi)
        if (s.marker == marker && final >= s.first && final <= s.last) return s.parameter != kAnyParameter;
    return false;
}

std::string csi(int marker, const std::string& parameters, int final) {
    std::string s = "\x1b[";
    if (marker != 0) s += static_cast<char>(marker);
    return s + parameters + static_cast<char>(final);
}

TEST(AnsiSequences, EveryEntryActs) {
    for (auto table : {std::span<const AnsiSequence>(kAnsiControls), std::span<const AnsiSequence>(kAnsiEscapes),
                       std::span<const AnsiSequence>(kAnsiCsi)})
        for (const AnsiSequence& s : table) EXPECT_TRUE(acts(std::string(s.example))) << s.form;
    for (auto table : {std::span<const AnsiNumber>(kAnsiModes), std::span<const AnsiNumber>(kAnsiPrivateModes),
                       std::span<const AnsiNumber>(kAnsiOsc)})
        for (const AnsiNumber& n : table) EXPECT_TRUE(acts(std::string(n.example))) << n.first;
    for (const AnsiNumber& n : kAnsiSgr) EXPECT_TRUE(changesAttributes(std::string(n.example))) << "SGR " << n.first;
}

TEST(AnsiSequences, ControlsAndEscapesActOnlyWhenListed) {
    for (int c = 0; c < kFirstPrintable; ++c) {
        if (c == kESC) continue;
        EXPECT_EQ(acts(std::string(1, static_cast<char>(c))), listed(kAnsiControls, 0, static_cast<uint8_t>(c)))
            << "control " << c;
    }
    const std::string introducers = "[]PX^_";  // CSI, OSC and the strings
    for (int final = 0x30; final <= 0x7E; ++final) {
        const auto f = static_cast<uint8_t>(final);
        if (introducers.find(static_cast<char>(final)) == std::string::npos) {
            EXPECT_EQ(acts(std::string("\x1b") + static_cast<char>(final)), listed(kAnsiEscapes, 0, f))
                << "ESC " << static_cast<char>(final);
        }
        for (int intermediate = 0x20; intermediate <= 0x2F; ++intermediate)
            EXPECT_EQ(acts(std::string("\x1b") + static_cast<char>(intermediate) + static_cast<char>(final)),
                      listed(kAnsiEscapes, static_cast<uint8_t>(intermediate), f))
                << "ESC " << static_cast<char>(intermediate) << ' ' << static_cast<char>(final);
    }
}

TEST(AnsiSequences, CsiActsOnlyWhenListed) {
    // Parameters any branch of the dispatch might look for.
    std::vector<std::string> parameters = {"", "1;1", "9999"};
    for (int p = 0; p <= 32; ++p) parameters.push_back(std::to_string(p));
    for (int p : {kModeAlternate, kModeAlternate1047, kModeSaveCursor, kModeAlternateSaved, kModeBracketedPaste})
        parameters.push_back(std::to_string(p));
    for (int marker : {0, int{'?'}, int{'>'}, int{'='}, int{'<'}}) {
        for (int final = 0x40; final <= 0x7E; ++final) {
            const auto m = static_cast<uint8_t>(marker), f = static_cast<uint8_t>(final);
            if (byParameter(m, f)) {
                // Each first parameter acts exactly when an entry names it.
                for (int p = 0; p <= kAnsiParamLimit; ++p)
                    ASSERT_EQ(acts(csi(marker, std::to_string(p), final)), listed(kAnsiCsi, m, f, p))
                        << csi(marker, std::to_string(p), final).substr(1);
                EXPECT_EQ(acts(csi(marker, "", final)), listed(kAnsiCsi, m, f, 0));
            } else if (!listed(kAnsiCsi, m, f)) {
                for (const std::string& p : parameters) {
                    if (!acts(csi(marker, p, final))) continue;
                    ADD_FAILURE() << "not listed, but acts: " << csi(marker, p, final).substr(1);
                    break;
                }
            }
            for (int intermediate = 0x20; intermediate <= 0x2F; ++intermediate)
                EXPECT_FALSE(acts(csi(marker, "1" + std::string(1, static_cast<char>(intermediate)), final)));
        }
    }
}

TEST(AnsiSequences, ModesSgrAndOscActOnlyWhenListed) {
    for (int mode = 0; mode <= kAnsiParamLimit; ++mode) {
        const std::string n = std::to_string(mode);
        ASSERT_EQ(acts(csi(0, n, 'h')) || acts(csi(0, n, 'l')), listed(kAnsiModes, mode)) << "mode " << mode;
        ASSERT_EQ(acts(csi('?', n, 'h')) || acts(csi('?', n, 'l')), listed(kAnsiPrivateModes, mode))
            << "private mode " << mode;
        if (!listed(kAnsiSgr, mode)) {
            ASSERT_FALSE(changesAttributes(csi(0, n, 'm'))) << "SGR " << mode;
        }
    }
    for (int command = 0; command <= 120; ++command)
        EXPECT_EQ(acts("\x1b]" + std::to_string(command) + ";x\a"), listed(kAnsiOsc, command)) << "OSC " << command;
}

}  // namespace
