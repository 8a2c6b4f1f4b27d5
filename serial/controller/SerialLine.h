#pragma once
// What the program thread does with the line.
#include <string_view>

// Sends the UTF-8 bytes of text to the open port; always logs.
void s_SerialSendString(std::string_view text);
// Ten unit separators, then the port is closed and opened again.
void s_SerialPortReset();
// Appends the text, background and border colour commands of the terminal
// colours to the receive buffer.
void s_SerialApplyColors();
// Empties the receive buffer and waits (up to a second) until the line has
// been quiet for 100 ms; chunks meanwhile are discarded.
void s_SerialBufferFlush();
