// The text that copying a program window takes: the selection, else the whole screen.
#include "events/MenuEvents.h"

#include "render/ScreenText.h"
#include "render/TextSelection.h"

#include <algorithm>

std::string t_SelectionCopyText(uint8_t n) {
    const auto range = t_CurrentSelection(n);
    return range ? t_DisplayCharacters(t_CellRangeText(n, *range)) : std::string();
}

std::string t_WindowCopyText(uint8_t n) {
    if (const auto range = t_CurrentSelection(n)) return t_DisplayCharacters(t_CellRangeText(n, *range));
    // The screen text is tidied line by line at carriage returns.
    std::string text = t_DisplayCharacters(t_GetScreen(n, "\r"));
    std::replace(text.begin(), text.end(), '\r', '\n');
    return text;
}
