// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's one file transfer at a time, on the main thread: starting
// it (asked, or by a ZMODEM sender on the far end), cancelling it, and
// telling the desktop about its progress and its end. While it runs the
// line is the transfer's: typed keys and answers are not sent.
#include "serial/device/TamSerialPort.h"
#include "serial/transfer/FileTransfer.h"

#include <memory>
#include <span>
#include <string>

// Told on the main thread.
class TransferObserver {
public:
    virtual ~TransferObserver() = default;
    virtual void transferStarted(const TransferRequest& request) = 0;
    virtual void transferProgressed(const TransferProgress& progress) = 0;
    virtual void transferFinished(const TransferResult& result) = 0;
};

namespace zel::serial {
// Any thread.
bool TransferRunning();

// Main thread. False (nothing started) while another transfer runs.
bool StartTransfer(TamSerialPortPtr port, TransferRequest request);
void CancelTransfer();
void SetTransferObserver(std::shared_ptr<TransferObserver> observer);

// Where a ZMODEM transfer started by the far end puts its files.
void SetAutoReceiveFolder(const std::string& folder);
std::string AutoReceiveFolder();

// Main thread, with every chunk the port hands to the terminal: the part of
// it that is the terminal's text. None while a transfer takes the line
// (bytes read just before it took over are protocol); after a far end's
// ZMODEM session, not its "OO"; and when a ZMODEM sender starts (and the
// port lets it), a receive starts and only the text before its header is
// the terminal's.
std::span<const uint8_t> ReceivedForTerminal(const TamSerialPortPtr& port, std::span<const uint8_t> chunk);

// Waits, pumping nothing, until no transfer runs (tests and process exit;
// not on the main thread, which must deliver the end).
bool WaitForTransferEnd(std::chrono::milliseconds limit);
}  // namespace zel::serial
