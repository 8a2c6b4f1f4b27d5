// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The German result lines of a transfer, put together from its parts. Names
// from the far end are shown made safe and cut short; long lists are cut
// short too.
#include "serial/transfer/TransferReport.h"

#include <cstdint>
#include <string>
#include <vector>

// The result line of a failure (also of one to start).
std::string TransferFailureText(TransferFailure failure);
// Seconds with a decimal comma: three places below a tenth, two below a
// second, else one.
std::string TransferSecondsText(double seconds);
// "Übertragung beendet: NAME, N Bytes in T s".
std::string TransferSuccessText(const std::vector<std::string>& names, uint64_t bytes, double seconds);
// A name as a result line shows it: without control characters, at most
// kShownNameBytes long.
std::string ShownName(const std::string& name);
inline constexpr size_t kShownNameBytes = 60;
// Names as a list: the first kShownNames of them, then how many more.
std::string NameList(const std::vector<std::string>& names);
inline constexpr size_t kShownNames = 10;

// A receive stopped (or, `started` false, not begun) as the disk would keep
// less than `keep` bytes free.
std::string TooLittleRoomText(uint64_t keep, bool started = true);

// What a transfer did, for its result line.
struct TransferOutcome {
    bool Receiving = false;
    std::vector<std::string> Files;  // sent, or stored under these names
    uint64_t Bytes = 0;
    double Seconds = 0;
    std::string Folder;                // received into
    std::vector<std::string> Renamed;  // stored names that differ from the far end's
    std::vector<SkippedFile> Skipped;
    uint64_t MoreSkipped = 0;
};
// "Übertragung beendet: …", with the folder of a receive, the names made
// safe, and every file left out with its reason ("Übertragung
// unvollständig: …" then, or "fehlgeschlagen" when none came).
std::string TransferOutcomeText(const TransferOutcome& outcome);
