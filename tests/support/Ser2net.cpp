// SPDX-License-Identifier: GPL-3.0-or-later
#include "Ser2net.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

// Writes a configuration for ser2net, runs the program as a child process and ends it again. The
// constructor gives each entry a free port and writes the YAML into a temporary folder; start
// spawns the child on that file and polls the kernel's socket tables until every port listens. A
// positive pid_ marks a child not yet reaped, and both start and stop decide by it. The
// configuration outlives stop, so a later start serves the same ports.
extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

std::string accepterOf(const Ser2net::Entry& e) {
    // The layers are listed from the outermost protocol down to TCP, then address and port: a
    // Telnet entry on IPv6 port 5000 gives "telnet,tcp,::1,5000".
    const char* stack = e.kind == Ser2net::Kind::Rfc2217  ? "telnet(rfc2217),tcp,"
                        : e.kind == Ser2net::Kind::Telnet ? "telnet,tcp,"
                                                          : "tcp,";
    return stack + std::string(e.ipv6 ? "::1," : "127.0.0.1,") + std::to_string(e.port);
}

// Whether something listens on the entry's loopback port, from the kernel's table.
bool listening(const Ser2net::Entry& e) {
    std::ifstream table(e.ipv6 ? "/proc/net/tcp6" : "/proc/net/tcp");
    std::string line;
    char wanted[64];
    // The table shows addresses as hexadecimal words in the machine's byte order, here
    // little-endian, but the port as a plain number: port 5000 on IPv4 is looked up as
    // "0100007F:1388".
    std::snprintf(wanted, sizeof wanted, "%s:%04X", e.ipv6 ? "00000000000000000000000001000000" : "0100007F", e.port);
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string slot, local, remote, state;
        fields >> slot >> local >> remote >> state;
        // State 0A is LISTEN; a connection that merely uses the same local port has another state
        // and does not count. The table's heading row matches neither test.
        if (local == wanted && state == "0A") return true;
    }
    return false;
}

}  // namespace

std::string Ser2net::program() {
    for (const char* candidate : {"/usr/sbin/ser2net", "/usr/bin/ser2net", "/usr/local/sbin/ser2net"})
        if (::access(candidate, X_OK) == 0) return candidate;
    return {};
}

uint16_t Ser2net::freePort() {
    const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Zeroed, so sin_port is 0 and bind lets the kernel pick the port, which getsockname then
    // reads back.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    uint16_t port = 0;
    if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) == 0)
        port = ntohs(a.sin_port);
    ::close(s);
    // Still 0 if the bind or the query failed.
    return port;
}

bool Ser2net::hasIpv6Loopback() {
    std::ifstream addresses("/proc/net/if_inet6");
    std::string address;
    // Each line starts with the address as 32 hexadecimal digits without colons; rfind from
    // position 0 tests the start of the line alone.
    while (std::getline(addresses, address))
        if (address.rfind("00000000000000000000000000000001", 0) == 0) return true;
    return false;
}

Ser2net::Ser2net(std::vector<Entry> entries, std::vector<std::string> options) : entries_(std::move(entries)) {
    char folder[] = "/tmp/zel-ser2net-XXXXXX";
    if (::mkdtemp(folder)) folder_ = folder;
    std::ofstream yaml(folder_ + "/ser2net.yaml");
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        e.port = freePort();
        // The index makes each connection's YAML anchor distinct: port0, port1 and so on.
        yaml << "connection: &port" << i << "\n"
             << "  accepter: " << accepterOf(e) << "\n"
             << "  connector: serialdev," << e.device << ",local\n"
             << "  options:\n"
             << "    kickolduser: true\n";
        // The indentation puts the line under "options:" of this connection, so callers pass it
        // without any.
        for (const std::string& option : options) yaml << "    " << option << "\n";
    }
}

Ser2net::~Ser2net() {
    // The child goes first, since it has its log and pid file in the folder.
    stop();
    if (!folder_.empty()) std::filesystem::remove_all(folder_);
}

bool Ser2net::start() {
    if (pid_ > 0) return true;
    const std::string exe = program();
    if (exe.empty()) return false;
    const std::string config = folder_ + "/ser2net.yaml", pidFile = folder_ + "/ser2net.pid",
                      output = folder_ + "/ser2net.log";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Appending keeps the output of earlier runs when the program is started again; standard error
    // joins the same file.
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    // -n: stay in the foreground; -u: no UUCP lock files (not writable here).
    std::vector<std::string> args = {exe, "-n", "-u", "-c", config, "-P", pidFile};
    // These pointers lead into the strings of args, which must stay unchanged until the spawn has
    // returned.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const int r = ::posix_spawn(&pid_, exe.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (r != 0) {
        // A failed spawn leaves the pid unspecified, so it is put back to "no child".
        pid_ = -1;
        return false;
    }
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    while (Clock::now() < deadline) {
        bool all = true;
        for (const Entry& e : entries_) all = all && listening(e);
        if (all) return true;
        int status = 0;
        // The child ended before all ports listened. This call has reaped it, so the pid must be
        // forgotten, or stop would signal a number the system may have given to another process.
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Out of time with the child still running: pid_ stays set so that stop or the destructor ends
    // it.
    return false;
}

void Ser2net::stop() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    int status = 0;
    // Zero means still running; the child's pid means it ended and is reaped.
    while (::waitpid(pid_, &status, WNOHANG) == 0) {
        // A child that ignores SIGTERM for ten seconds is killed, after which the blocking wait
        // returns soon.
        if (Clock::now() > deadline) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    pid_ = -1;
}

std::string Ser2net::url(size_t i) const {
    const Entry& e = entries_.at(i);
    // Telnet entries get the rfc2217 scheme as well; RawTcp alone gives tcp.
    return std::string(e.kind == Kind::RawTcp ? "tcp" : "rfc2217") + (e.ipv6 ? "://[::1]:" : "://127.0.0.1:") +
           std::to_string(e.port);
}
