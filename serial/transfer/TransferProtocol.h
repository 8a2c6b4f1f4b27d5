// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The file-transfer protocols and how lrzsz speaks each of them, as one table.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class TransferProtocol { XmodemChecksum, XmodemCrc, Xmodem1K, Ymodem, Zmodem };
enum class TransferDirection { Send, Receive };

struct TransferProtocolInfo {
    TransferProtocol Protocol;
    std::string_view Key;    // stable name for remembered settings
    std::string_view Label;  // shown in the dialogs
    std::string_view SendProgram;
    std::vector<std::string_view> SendOptions;
    std::string_view ReceiveProgram;
    std::vector<std::string_view> ReceiveOptions;
    bool CarriesNames;  // batch protocols: names and sizes travel with the data
    // The sender streams without answers to wait for: its report of every
    // KiB (-vv) would cost it a sixth of its speed, so it runs with -v and
    // its progress is counted from what it wrote.
    bool QuietSender = false;
};

const std::vector<TransferProtocolInfo>& TransferProtocols();
const TransferProtocolInfo& TransferProtocolInfoOf(TransferProtocol protocol);
std::optional<TransferProtocol> TransferProtocolWithKey(std::string_view key);

// Whether that direction's program may run quietly (see QuietSender), its
// written bytes being counted instead of reported.
bool TransferCountsWrittenBytes(TransferProtocol protocol, TransferDirection direction);
// The program and its arguments (without the files) for one direction;
// `countable` false (its bytes cannot be counted) makes a quiet one report.
std::vector<std::string> TransferCommand(TransferProtocol protocol, TransferDirection direction, bool countable = true);

// The Debian package that brings the programs.
inline constexpr std::string_view kTransferPackage = "lrzsz";
