// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the terminal does with a typed key: send it, copy it to the printer
// and echo it locally in orange.
#include "emulation/OriginalKeys.h"
#include "events/Event.h"

#include <cstdint>
#include <string>

// The printer copy of a typed key: control characters in braces ("{Esc}",
// "{Ctrl-C}", "{LF}"), a carriage return as itself, others as their low
// byte. Empty for a line feed right after a carriage return when such line
// feeds are ignored.
std::string KeyPrinterCopy(int64_t k, bool lastWasCR, bool ignoreCRLF);

// Whether a typed code is echoed in the terminal window: characters, and of
// the control characters only backspace, line feed, form feed and return.
bool KeyIsEchoed(int64_t k);

// Program thread: not connected, the bell; otherwise send the ANSI/VT100
// emulation's key sequence or KeyBytes and, with keyboard echo, copy it to
// the printer and show it in palette colour 9.
// A key that the full send queue refuses, or that the character set cannot
// carry, rings the bell and is not echoed. A negative k is no character and
// does nothing.
void HandleKey(int64_t k, zel::emulation::KeyKind kind = zel::emulation::KeyKind::Character);

inline constexpr int64_t kEchoColour = 9;  // "Orange"

// Main thread, for a key nothing is queued before: sends it at once when the
// program would do no more than send it (connected, no echo, bytes in the
// port's set); false leaves it to the queue and HandleKey.
bool SendKeyAtOnce(const t_Event& key);

// The kind of key an event is, as HandleKey takes it.
zel::emulation::KeyKind KeyKindOf(const t_Event& key);
