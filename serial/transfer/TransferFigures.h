// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The figures the progress dialog shows, as German texts: while a transfer
// runs from its progress, and at its end from its result, so that the last
// figures are never those of a progress told a moment before the end (a
// fast transfer may end before its first one).
#include "serial/transfer/FileTransfer.h"

#include <string>

struct TransferFigures {
    std::string File;   // "Datei: NAME"
    std::string Bytes;  // "1,2 MiB von 5,0 MiB (24 %)"; at the end the result line
    std::string Speed;  // "Geschwindigkeit: 3,4 MiB/s"
    std::string Time;   // "Zeit: 0,25 s", from a minute on "Zeit: 1:05"
    int Percent = -1;   // -1: not known
};

TransferFigures FiguresOf(const TransferProgress& progress);
TransferFigures FiguresOf(const TransferResult& result);

// "512 Bytes", "1,5 KiB", "3,2 MiB" (decimal comma).
std::string ByteAmountText(double bytes);
