// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The receiver of every event of a serial port. Every operation is optional:
// the default bodies do nothing. All of them run on the main thread.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TamSerialPort;
using TamSerialPortPtr = std::shared_ptr<TamSerialPort>;

// A failed system call on a port: the POSIX error number, its text and the
// port's device path.
struct TamSerialError {
    static constexpr const char* Domain = "POSIX";
    int code = 0;                      // errno
    std::string localizedDescription;  // the system's text for `code`
    std::string filePath;              // the port's path

    // "POSIX error 16 (Device or resource busy) at /dev/ttyUSB0"
    std::string description() const;
    // The error for `code` on `path`, with the system's text.
    static TamSerialError posix(int code, const std::string& path);
};

class TamSerialPortDelegate {
public:
    virtual ~TamSerialPortDelegate() = default;

    // After a successful open; queued, the opener does not wait.
    virtual void serialPortWasOpened(const TamSerialPortPtr& port) { (void)port; }
    // After the descriptor was closed; the closing worker waits for the return.
    virtual void serialPortWasClosed(const TamSerialPortPtr& port) { (void)port; }
    // Every non-empty chunk read (at most 64 KiB: what arrived while the
    // previous one waited for the main thread), in order of arrival.
    virtual void serialPortDidReceiveData(const TamSerialPortPtr& port, const std::vector<uint8_t>& data) {
        (void)port;
        (void)data;
    }
    // The device went away (or the process ends); the caller waits for the return.
    virtual void serialPortWasRemovedFromSystem(const TamSerialPortPtr& port) { (void)port; }
    // A failed system call.
    virtual void serialPortDidEncounterError(const TamSerialPortPtr& port, const TamSerialError& error) {
        (void)port;
        (void)error;
    }
};
