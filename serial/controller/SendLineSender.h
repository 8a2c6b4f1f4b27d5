#pragma once
// What the connection window's send line sends. Text goes the way typed keys
// go (echo, the printer copy and the sent capture see it as they see
// typing); bytes that are not UTF-8 (a hex entry) cannot be keys and go
// straight to the line, captured and monitored all the same.
#include <string_view>

// Not connected: the bell and false. Empty bytes do nothing. Main thread;
// returns at once.
bool s_SendLineBytes(std::string_view bytes);
