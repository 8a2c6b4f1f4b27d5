// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/app/HandOff.h"

#include "events/EventFiles.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace zel::handoff {
namespace {

// Passes file paths from a newly started process to the terminal listening on this user's local
// socket, and decodes such messages for the receiver. handOffAll makes the paths absolute, sets
// aside unacceptable ones and sends the rest in batches, each over its own connection: connect,
// check the peer's user, send the frames, await the one-byte answer. PathReader undoes what
// encodePaths wrote, so both depend on this prefix size. The listening side uses clearStaleSocket
// before it binds and peerIsSameUser for each connection.
constexpr size_t kLengthBytes = 4;

// The caller must have checked that four bytes are there. Bytes 00 00 01 02 give 258; the cast to
// uint8_t keeps a byte above 7F from being sign-extended into the higher bits.
uint32_t readLength(std::string_view bytes) {
    uint32_t n = 0;
    for (size_t i = 0; i < kLengthBytes; ++i) n = (n << 8) | static_cast<uint8_t>(bytes[i]);
    return n;
}

void appendLength(std::string& out, uint32_t n) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((n >> shift) & 0xFF));
}

// Closes its descriptor on every return path of handOffOnce. Copying is deleted because two owners
// would close the same number twice; -1 is allowed and means nothing to close.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

bool makeAddress(const std::string& path, sockaddr_un& address) {
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    // A path exactly as long as sun_path is refused too, since the last byte must stay the NUL
    // that memset put there.
    if (path.empty() || path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.data(), path.size());
    return true;
}

// A connected socket, or -1 (errno tells why).
int connectTo(const std::string& path) {
    sockaddr_un address;
    if (!makeAddress(path, address)) {
        errno = ENAMETOOLONG;
        return -1;
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        // close() may overwrite errno, and clearStaleSocket decides by the errno of the failed
        // connect.
        const int err = errno;
        ::close(fd);
        errno = err;
        return -1;
    }
    return fd;
}

// True only if a requested event is reported; a timeout or a bare error or hang-up gives false. An
// interrupted poll starts again with the full timeout.
bool waitFor(int fd, short events, int timeoutMs) {
    pollfd p{fd, events, 0};
    int r;
    do r = ::poll(&p, 1, timeoutMs);
    while (r < 0 && errno == EINTR);
    return r > 0 && (p.revents & events);
}

// The timeout applies to each wait, not to the whole message. MSG_DONTWAIT keeps send from
// blocking beyond the poll, and MSG_NOSIGNAL turns a closed peer into an error instead of a
// SIGPIPE that would end the process.
bool sendAll(int fd, std::string_view bytes, int timeoutMs) {
    while (!bytes.empty()) {
        if (!waitFor(fd, POLLOUT, timeoutMs)) return false;
        const ssize_t n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

std::string absolutePath(const std::string& path) {
    std::error_code error;
    const std::filesystem::path full = std::filesystem::absolute(path, error);
    return error ? path : full.string();
}

}  // namespace

std::string socketPath() {
    std::string folder = "/tmp";
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
        struct stat st {};
        if (::stat(runtime, &st) == 0 && S_ISDIR(st.st_mode)) folder = runtime;
    }
    return folder + "/zelterminal-" + std::to_string(::getuid());
}

// The path "/a" becomes 00 00 00 02 2F 61 followed by 00 00 00 00. An empty path has to be skipped
// because its zero length would end the message early; an empty list is just the terminator.
std::string encodePaths(const std::vector<std::string>& paths) {
    std::string out;
    for (const std::string& path : paths) {
        if (path.empty() || path.size() > kMaxPathBytes) continue;  // the reader would refuse the lot
        appendLength(out, static_cast<uint32_t>(path.size()));
        out += path;
    }
    appendLength(out, 0);
    return out;
}

// Input may be split anywhere. If "/a" arrives as 00 00 00 02 2F, one byte is missing, so the
// frame stays in pending_ and the state stays More; the next call supplies 61 and completes it.
PathReader::State PathReader::feed(std::string_view bytes) {
    if (state_ != State::More) return state_;
    pending_.append(bytes);
    size_t at = 0;
    while (state_ == State::More && pending_.size() - at >= kLengthBytes) {
        const uint32_t length = readLength(std::string_view(pending_).substr(at));
        if (length == 0) {
            state_ = State::Done;
        } else if (length > kMaxPathBytes || paths_.size() >= kMaxPaths) {
            // The length is judged before its bytes arrive, so an oversized frame is never waited
            // for. The terminator is tested first, so 256 paths may still end normally while a
            // 257th is Bad.
            state_ = State::Bad;
        } else if (pending_.size() - at - kLengthBytes >= length) {
            std::string path = pending_.substr(at + kLengthBytes, length);
            // A sender makes every path absolute; a NUL would cut it short.
            if (!events::IsEventFilePath(path)) {
                state_ = State::Bad;
                break;
            }
            paths_.push_back(std::move(path));
            at += kLengthBytes + length;
            continue;
        } else {
            break;  // the rest of this path is still on its way
        }
        at += kLengthBytes;
    }
    // Drops only the consumed frames and keeps an incomplete tail for the next call.
    pending_.erase(0, at);
    if (state_ != State::More) pending_.clear();
    return state_;
}

bool peerIsSameUser(int fd) {
    ucred credentials{};
    socklen_t size = sizeof credentials;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0 || size != sizeof credentials) return false;
    return credentials.uid == ::getuid();
}

namespace {

Outcome handOffOnce(const std::string& socket, const std::vector<std::string>& paths, int timeoutMs) {
    const Fd fd(connectTo(socket));
    if (fd.get() < 0) return Outcome::NoInstance;
    // Our paths go to no other user's process.
    if (!peerIsSameUser(fd.get())) return Outcome::NoInstance;
    if (!sendAll(fd.get(), encodePaths(paths), timeoutMs)) return Outcome::Failed;
    char answer = 0;
    if (!waitFor(fd.get(), POLLIN, timeoutMs)) return Outcome::Failed;
    // A peer that closes without answering makes recv return 0, which counts as Failed just like a
    // wrong byte.
    if (::recv(fd.get(), &answer, 1, 0) != 1 || answer != kHandOffAccepted) return Outcome::Failed;
    return Outcome::Delivered;
}

}  // namespace

Report handOffAll(const std::string& socket, const std::vector<std::string>& paths, int timeoutMs) {
    Report report;
    std::vector<std::string> taken;
    for (const std::string& path : paths) {
        std::string full = absolutePath(path);
        if (events::IsEventFilePath(full))
            taken.push_back(std::move(full));
        else
            report.refused.push_back(path);
    }
    // Nothing left to send still asks whether a terminal runs.
    size_t at = 0;
    // With 600 paths the batches are 256, 256 and 88. If the second fails, delivered stays 256 and
    // the third is never tried.
    do {
        const size_t end = std::min(taken.size(), at + kMaxPaths);
        const std::vector<std::string> batch(taken.begin() + static_cast<std::ptrdiff_t>(at),
                                             taken.begin() + static_cast<std::ptrdiff_t>(end));
        report.outcome = handOffOnce(socket, batch, timeoutMs);
        if (report.outcome != Outcome::Delivered) break;
        report.delivered += batch.size();
        at = end;
    } while (at < taken.size());
    return report;
}

Outcome handOff(const std::string& socket, const std::vector<std::string>& paths, int timeoutMs) {
    return handOffAll(socket, paths, timeoutMs).outcome;
}

bool clearStaleSocket(const std::string& socket) {
    struct stat st {};
    // lstat looks at the entry itself, so a symbolic link here is not a socket and is left in
    // place.
    if (::lstat(socket.c_str(), &st) != 0) return errno == ENOENT;
    if (!S_ISSOCK(st.st_mode) || st.st_uid != ::getuid()) return false;
    const int fd = connectTo(socket);
    if (fd >= 0) {
        ::close(fd);
        return false;  // a terminal listens there
    }
    // Only a refused connection shows that a socket file has no listener. After any other error a
    // terminal may still be there, so the file stays.
    if (errno != ECONNREFUSED) return false;
    return ::unlink(socket.c_str()) == 0 || errno == ENOENT;
}

}  // namespace zel::handoff
