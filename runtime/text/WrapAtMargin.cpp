// Whether a window's cursor wraps at the right margin: a connection to a
// terminal that never wrapped switches it off while it lasts.
#include "runtime/text/Text.h"
#include "runtime/windows/VideoMemory.h"

bool t_SetWrapAtMargin(uint8_t n, bool wrap) {
    RuntimeGuard guard;
    if (!MemoryReady || n >= WindowTable.size()) return false;
    t_Window& w = WindowTable[n];
    if (!w.Initialized || !w.hasText()) return false;
    w.TextWrapAtMargin = wrap;
    return true;
}
