// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Handing files to a running terminal: a second process started with files
// passes their paths to the first one over a per-user local socket and ends.
// This part is the wire format, the socket's place and the sending side; it
// runs before any Qt object exists. The receiving side is InstanceServer.
//
// Wire format: each path as a 4-byte big-endian length and its bytes, then a
// zero length; the receiver answers one byte, kHandOffAccepted, once it has
// taken every path.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zel::handoff {

inline constexpr size_t kMaxPathBytes = 4096;  // PATH_MAX, as for every event file
inline constexpr size_t kMaxPaths = 256;       // per hand-off; more go in several
inline constexpr char kHandOffAccepted = 'A';

// Where the socket of this user lives: $XDG_RUNTIME_DIR when it is a folder,
// else the temporary folder; its name carries the user id.
std::string socketPath();

std::string encodePaths(const std::vector<std::string>& paths);

// Takes the bytes of one connection as they arrive.
class PathReader {
public:
    enum class State { More, Done, Bad };
    // Appends bytes and takes every complete frame; after Done or Bad it
    // takes nothing. A path that no event file may have (IsEventFilePath)
    // is Bad.
    State feed(std::string_view bytes);
    State state() const { return state_; }
    const std::vector<std::string>& paths() const { return paths_; }

private:
    std::string pending_;
    std::vector<std::string> paths_;
    State state_ = State::More;
};

// True when the process at the other end of the connected local socket fd
// runs as this process's user.
bool peerIsSameUser(int fd);

enum class Outcome {
    Delivered,   // the running terminal took the paths: this process ends
    NoInstance,  // nobody listens (or not our user): this process starts
    Failed,      // someone listens but did not take them in time
};
struct Report {
    Outcome outcome = Outcome::NoInstance;
    size_t delivered = 0;              // paths the running terminal took
    std::vector<std::string> refused;  // paths no event file may have: never sent
};
// Sends the paths (made absolute against the current folder) to the
// terminal listening at socket, kMaxPaths per hand-off; waits at most
// timeoutMs for each step. The outcome is the first failing hand-off's, or
// Delivered.
Report handOffAll(const std::string& socket, const std::vector<std::string>& paths, int timeoutMs = 3000);
Outcome handOff(const std::string& socket, const std::vector<std::string>& paths, int timeoutMs = 3000);

// Readies socket for a new listener: true when nothing is there or a stale
// socket of ours was removed; false when a terminal answers there or the
// path is not a socket of ours (then nothing is removed).
bool clearStaleSocket(const std::string& socket);

}  // namespace zel::handoff
