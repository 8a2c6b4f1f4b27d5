// SPDX-License-Identifier: GPL-3.0-or-later
// The text that copying a program window takes: the selection, else the whole screen.
#include "events/MenuEvents.h"

#include "render/ScreenText.h"
#include "render/TextSelection.h"
#include "runtime/text/HistoryView.h"

#include <algorithm>

namespace zel::events {
std::string SelectionCopyText(uint8_t n) {
    const auto range = render::CurrentSelection(n);
    return range ? DisplayCharacters(render::CellRangeText(n, *range)) : std::string();
}

std::string WindowCopyText(uint8_t n) {
    // The terminal window's view scrolled back: its selection, else what it shows.
    if (n == 0) {
        const text::TerminalViewState view = text::TerminalView();
        if (view.Back > 0)
            return DisplayCharacters(view.Selection ? text::ViewRangeText(*view.Selection, "\n")
                                                    : text::ViewText(view.TopLine, view.Rows, "\n"));
    }
    if (const auto range = render::CurrentSelection(n)) return DisplayCharacters(render::CellRangeText(n, *range));
    // The screen text is tidied line by line at carriage returns.
    std::string text = DisplayCharacters(t_GetScreen(n, "\r"));
    std::replace(text.begin(), text.end(), '\r', '\n');
    return text;
}
}  // namespace zel::events
