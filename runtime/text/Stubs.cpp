/*
 * Gives text operations declared in Text.h bodies that ignore their arguments, so callers link and
 * run without any window, cursor or colour changing.
 */
#include "runtime/text/Text.h"

// Placeholders until the text runtime lands.
void t_Print(uint8_t, std::string_view) {}
void t_Print(uint8_t, std::span<const uint8_t>) {}
void t_PrintChar(uint8_t, uint32_t) {}
void t_PrintTab(uint8_t, int64_t, uint32_t) {}
void t_PrintControl(uint8_t, uint32_t) {}
// Code -2 tells the caller that the window could not be used; the colour to restore, 0xF0, is
// foreground 15 on background 0.
t_DisplayResult t_ApplyDisplayMode(uint8_t, uint32_t) { return {-2, false, 0xF0}; }
void t_Cr(uint8_t) {}
void t_CursorHome(uint8_t) {}
void t_CursorEnd(uint8_t) {}
void t_CursorUp(uint8_t) {}
void t_CursorDown(uint8_t) {}
void t_CursorLeft(uint8_t) {}
void t_CursorRight(uint8_t) {}
void t_Htab(uint8_t, int64_t) {}
void t_Vtab(uint8_t, int64_t) {}
void t_ClearEndOfLine(uint8_t) {}
void t_ClearEndOfWindow(uint8_t) {}
void t_CursorOn(uint8_t) {}
void t_CursorOff(uint8_t) {}
void t_Inverse(uint8_t) {}
void t_Normal(uint8_t) {}
void t_Reverse(uint8_t) {}
void t_Color(uint8_t, int64_t) {}
void t_Color(uint8_t, int64_t, int64_t) {}
void t_Color(uint8_t, t_ColorByte) {}
// Both nibbles are 0 here, unlike the 0xF0 that t_ApplyDisplayMode returns.
uint8_t t_GetColor(uint8_t) { return 0; }
void t_ColorBorder(uint8_t, int64_t) {}
void t_DisplayMode(uint8_t, int64_t) {}
void t_RedirectOutput(uint8_t, int64_t) {}
void t_PrintSymbol(uint8_t, uint8_t, uint8_t, int64_t, int64_t) {}
// Scroll.cpp defines this and t_ScrollDown too, so a program can link only one of the two files.
void t_ScrollUp(uint8_t) {}
void t_ScrollDown(uint8_t) {}
void t_InvertRect(uint8_t, int64_t, int64_t, int64_t, int64_t) {}
void t_CursorDraw(uint8_t) {}
