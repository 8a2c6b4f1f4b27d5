// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A real ser2net serving pseudo-terminals on free local ports, from a
// generated configuration; stopped and started again at will.
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

class Ser2net {
public:
    // How ser2net offers a device.
    enum class Kind { Rfc2217, Telnet, RawTcp };
    struct Entry {
        Kind kind;
        std::string device;  // the pseudo-terminal's path
        uint16_t port = 0;   // chosen free
        bool ipv6 = false;   // listens on ::1 instead of 127.0.0.1
    };

    // The ser2net program, or empty when it is not installed.
    static std::string program();
    // A local TCP port nobody listens on now.
    static uint16_t freePort();
    // Whether the machine has the IPv6 loopback address.
    static bool hasIpv6Loopback();

    // `options`: further lines for every connection's options ("chardelay: false").
    explicit Ser2net(std::vector<Entry> entries, std::vector<std::string> options = {});
    ~Ser2net();
    Ser2net(const Ser2net&) = delete;
    Ser2net& operator=(const Ser2net&) = delete;

    // Starts it and waits until every port listens; false on failure.
    bool start();
    void stop();
    const Entry& entry(size_t i) const { return entries_.at(i); }
    std::string url(size_t i) const;

private:
    std::vector<Entry> entries_;
    std::string folder_;
    pid_t pid_ = -1;
};
