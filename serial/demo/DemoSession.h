// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The demo machine's conversation: a greeting, a prompt, the typed line
// echoed and edited, and the commands. Pure of threads and descriptors: bytes
// come in through receive(), answers go out through the sink.
#include "emulation/EmulationRegistry.h"
#include "platform/Translate.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// The terminal settings the demo sends for, read whenever a command runs.
struct DemoSettings {
    std::string emulation = "ZelTerminal";
    int64_t fontColour = 12;
    int64_t backgroundColour = 0;
};

inline constexpr const char* kDemoPrompt = QT_TRANSLATE_NOOP("DemoSession", "Befehl> ");
// The most `flut` sends, in KiB.
inline constexpr int64_t kDemoMostFloodKiB = 64 * 1024;
inline constexpr size_t kDemoFloodLine = 64;  // bytes per numbered line, line end included

class DemoSession {
public:
    // False from the sink: the line is gone, stop sending.
    using Sink = std::function<bool(std::string_view)>;
    DemoSession(Sink sink, std::function<DemoSettings()> settings);

    void greet();
    void receive(std::string_view bytes);

private:
    void lineEnded();
    void run(const std::string& line);
    bool send(std::string_view bytes);
    void flood(const std::string& argument);
    void testScreen(const std::string& argument, const DemoSettings& settings);

    Sink sink_;
    std::function<DemoSettings()> settings_;
    std::string line_;
    bool lastWasCR_ = false;
    uint8_t utf8Lead_ = 0;  // first byte of a two-byte UTF-8 character typed
};

// The emulation of a name, a short form ("vt52", "adm3a", ...) or a place in
// the list ("3"); nullptr when unknown.
const EmulationEntry* DemoEmulationNamed(std::string_view name);
// The date line of `datum` for a moment (seconds since 1970, local time).
std::string DemoDateLine(int64_t seconds);
