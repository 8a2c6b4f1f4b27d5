#pragma once
// The program thread's entry until the terminal main program exists: opens
// window 0 with the default font and window 1 plain, prints one line and idles.
void interimProgram();

inline constexpr const char* kDefaultFontName = "MenloRegular 16x32.font";
