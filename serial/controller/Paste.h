// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Pasting text to the line. The text goes as typed keys, so echo, the printer
// copy and the sent capture see it as they see typing; its line ends become
// those of the connected port's sender settings, and the one sender paces it
// with the port's pauses, after any file still being sent.
#include <cstddef>
#include <string>
#include <string_view>

// More lines than this are pasted only after the user said yes.
inline constexpr size_t kPasteLinesWithoutAsking = 5;

// Lines of the text: each line end (CR LF, CR or LF) ends one, and text after
// the last line end is one more.
size_t PasteLineCount(std::string_view text);
// The question before a paste of many lines.
std::string PasteQuestion(size_t lines);

namespace zel::serial {
// Starts pasting the text (UTF-8). Not connected: the bell, false. Empty
// text does nothing. Any thread; returns at once.
bool PasteText(std::string_view text);
// The connection window's send line, through the same sender and pauses,
// its line ends as they are: as typed keys when the bytes are UTF-8 (echo,
// printer copy and capture see them as typing), else (hex entries) straight
// to the send queue, captured and monitored all the same. Not connected: the
// bell, false. Any thread; returns at once.
bool QueueSendLine(std::string_view bytes);
// Stops every paste (and send line) that is not done yet.
void CancelPastes();
}  // namespace zel::serial
