// SPDX-License-Identifier: GPL-3.0-or-later
#include "serial/transfer/TransferProtocol.h"

#include "platform/Translate.h"

namespace {

// lrzsz's own timeouts stay (10 s per wait, well above the 1 s a slow machine
// may pause between characters). Every program runs with -b (no newline
// conversion) and -vv (the progress report on standard error that the
// progress dialog reads), but ZMODEM's sender with -v (see QuietSender).
// Receivers keep lrzsz's restricted mode (-R): no absolute paths, no "..".
// XMODEM's checksum or CRC is the receiver's choice; the sender follows
// whichever the receiver asks for.
const std::vector<TransferProtocolInfo> kProtocols = {
    {TransferProtocol::XmodemChecksum,
     "xmodem",
     QT_TRANSLATE_NOOP("TransferProtocol", "XMODEM (Prüfsumme)"),
     "sx",
     {},
     "rx",
     {},
     false},
    {TransferProtocol::XmodemCrc, "xmodem-crc", "XMODEM-CRC", "sx", {}, "rx", {"-c"}, false},
    {TransferProtocol::Xmodem1K, "xmodem-1k", "XMODEM-1K", "sx", {"-k"}, "rx", {"-c"}, false},
    {TransferProtocol::Ymodem, "ymodem", "YMODEM", "sb", {"-k"}, "rb", {}, true},
    {TransferProtocol::Zmodem, "zmodem", "ZMODEM", "sz", {}, "rz", {}, true, true},
};

constexpr std::string_view kReporting = "-vv";
constexpr std::string_view kQuiet = "-v";  // names, end and failures only
constexpr std::string_view kBinary = "-b";
constexpr std::string_view kRestricted = "-R";

}  // namespace

const std::vector<TransferProtocolInfo>& TransferProtocols() { return kProtocols; }

const TransferProtocolInfo& TransferProtocolInfoOf(TransferProtocol protocol) {
    for (const TransferProtocolInfo& info : kProtocols)
        if (info.Protocol == protocol) return info;
    return kProtocols.back();
}

std::optional<TransferProtocol> TransferProtocolWithKey(std::string_view key) {
    for (const TransferProtocolInfo& info : kProtocols)
        if (info.Key == key) return info.Protocol;
    return std::nullopt;
}

std::vector<std::string> TransferCommand(TransferProtocol protocol, TransferDirection direction, bool countable) {
    const TransferProtocolInfo& info = TransferProtocolInfoOf(protocol);
    const bool sending = direction == TransferDirection::Send;
    std::vector<std::string> command{std::string(sending ? info.SendProgram : info.ReceiveProgram)};
    command.emplace_back(countable && TransferCountsWrittenBytes(protocol, direction) ? kQuiet : kReporting);
    command.emplace_back(kBinary);
    if (!sending) command.emplace_back(kRestricted);
    for (std::string_view option : sending ? info.SendOptions : info.ReceiveOptions) command.emplace_back(option);
    return command;
}

bool TransferCountsWrittenBytes(TransferProtocol protocol, TransferDirection direction) {
    return direction == TransferDirection::Send && TransferProtocolInfoOf(protocol).QuietSender;
}
