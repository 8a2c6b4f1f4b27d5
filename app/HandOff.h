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

inline constexpr size_t kMaxPathBytes = 4096;  // PATH_MAX
inline constexpr size_t kMaxPaths = 256;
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
    // takes nothing. A path that is not absolute or holds a NUL is Bad.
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
// Sends the paths (made absolute against the current folder) to the
// terminal listening at socket; waits at most timeoutMs for each step.
Outcome handOff(const std::string& socket, const std::vector<std::string>& paths, int timeoutMs = 3000);

// Readies socket for a new listener: true when nothing is there or a stale
// socket of ours was removed; false when a terminal answers there or the
// path is not a socket of ours (then nothing is removed).
bool clearStaleSocket(const std::string& socket);

} // namespace zel::handoff
