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
    std::string_view Key;         // stable name for remembered settings
    std::string_view Label;       // shown in the dialogs
    std::string_view SendProgram;
    std::vector<std::string_view> SendOptions;
    std::string_view ReceiveProgram;
    std::vector<std::string_view> ReceiveOptions;
    bool CarriesNames;            // batch protocols: names and sizes travel with the data
};

const std::vector<TransferProtocolInfo>& TransferProtocols();
const TransferProtocolInfo& TransferProtocolInfoOf(TransferProtocol protocol);
std::optional<TransferProtocol> TransferProtocolWithKey(std::string_view key);

// The program and its arguments (without the files) for one direction.
std::vector<std::string> TransferCommand(TransferProtocol protocol, TransferDirection direction);

// The Debian package that brings the programs.
inline constexpr std::string_view kTransferPackage = "lrzsz";
