// SPDX-License-Identifier: GPL-3.0-or-later
#include "serial/monitor/LineLog.h"

#include "platform/Log.h"
#include "platform/Time.h"
#include "serial/monitor/LineText.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

// Appends received lines, each with a time stamp, to a text file, and works out the stamps, file
// names and folders for it. start() opens the file; received() passes each chunk to the splitter
// and writes the lines it completes; a failed write closes the file. The log is on exactly while
// fd_ is not negative, and the mutex guards that state against calls from other threads.
constexpr size_t kLongestPortPart = 64;

// Local calendar time of absolute milliseconds; false for a time out of range.
bool localTimeOf(int64_t absoluteMs, struct tm& local, int& ms) {
    int64_t unixMs = 0;
    if (__builtin_add_overflow(absoluteMs, static_cast<int64_t>(zel::kUnixToAbsoluteOffset) * 1000, &unixMs))
        return false;
    // Rounds down, so ms stays within 0 to 999 before 1970 too: -1 gives second -1 and ms 999,
    // where plain division would give 0 and -1.
    const int64_t seconds = unixMs >= 0 ? unixMs / 1000 : (unixMs + 1) / 1000 - 1;
    ms = static_cast<int>(unixMs - seconds * 1000);
    const auto t = static_cast<time_t>(seconds);
    return localtime_r(&t, &local) != nullptr;
}

// Plain ASCII ranges, so the locale cannot let other characters in.
bool fileNameCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
           c == '.';
}

}  // namespace

std::string LogLineStamp(int64_t absoluteMs) {
    struct tm t {};
    int ms = 0;
    // As wide as a real stamp, so the text stays in its column.
    if (!localTimeOf(absoluteMs, t, ms)) return "---------- --:--:--.---";
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d.%03d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                  t.tm_hour, t.tm_min, t.tm_sec, ms);
    return text;
}

std::string DefaultLogFolder() {
    const char* state = std::getenv("XDG_STATE_HOME");
    // A relative XDG_STATE_HOME counts as unset, as for every XDG folder.
    if (state && state[0] == '/') return std::string(state) + "/zelterminal/logs";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return std::string(home) + "/.local/state/zelterminal/logs";
    return {};
}

std::string LogFileName(std::string_view port, int64_t startAbsoluteMs) {
    // The last part of a path or URL names the port: /dev/ttyUSB0 gives ttyUSB0.
    while (!port.empty() && port.back() == '/') port.remove_suffix(1);
    if (const size_t slash = port.rfind('/'); slash != std::string_view::npos) port.remove_prefix(slash + 1);
    std::string name;
    // Works byte by byte: a two-byte UTF-8 character becomes "__".
    for (char c : port.substr(0, kLongestPortPart)) name += fileNameCharacter(c) ? c : '_';
    // Dots alone would name this folder or the one above it.
    while (!name.empty() && name.front() == '.') name.erase(0, 1);
    // A port such as ".." has lost all its characters by now.
    if (name.empty()) name = "port";
    struct tm t {};
    int ms = 0;
    char when[40] = "unknown-time";
    if (localTimeOf(startAbsoluteMs, t, ms))
        std::snprintf(when, sizeof when, "%04d-%02d-%02d_%02d-%02d-%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                      t.tm_hour, t.tm_min, t.tm_sec);
    return name + "_" + when + ".log";
}

bool MakeFolders(const std::string& folder) {
    if (folder.empty()) return false;
    // Starts at 1 to skip a leading slash: "/a/b" makes "/a", then "/a/b".
    for (size_t at = 1; at <= folder.size(); ++at) {
        if (at < folder.size() && folder[at] != '/') continue;
        const std::string part = folder.substr(0, at);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    // EEXIST also comes for a plain file, so only this check tells whether a folder is there.
    struct stat st {};
    return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

namespace zel::serial {

bool LineLog::start(const std::string& path) {
    std::lock_guard lock(mutex_);
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    path_ = path;
    // An unfinished line of the previous log must not run into the new one.
    splitter_.reset();
    if (path.empty()) return true;
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        zel::logLine("LineLog: Cannot open '" + path + "': " + std::strerror(errno));
        path_.clear();
        return false;
    }
    return true;
}

bool LineLog::on() const {
    std::lock_guard lock(mutex_);
    return fd_ >= 0;
}

std::string LineLog::path() const {
    std::lock_guard lock(mutex_);
    return fd_ >= 0 ? path_ : std::string();
}

int LineLog::received(std::span<const uint8_t> bytes, int64_t nowMs, zel::emulation::Charset charset) {
    std::lock_guard lock(mutex_);
    if (fd_ < 0 || bytes.empty()) return 0;
    // With nothing pending, the next line begins in this chunk; otherwise it keeps the time of the
    // chunk it began in. If "ab" comes at 1000 and "c\nd\n" at 1500, "abc" is stamped 1000 and "d"
    // 1500.
    if (splitter_.pending().empty()) lineStartMs_ = nowMs;
    // One write for all the lines of a chunk: a fast far end does not cost a
    // system call per line.
    std::string out;
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    splitter_.feed(text, [&](std::string_view line) {
        out += LogLineStamp(lineStartMs_);
        out += ' ';
        out += LineText(line, charset);
        out += '\n';
        lineStartMs_ = nowMs;
    });
    size_t done = 0;
    int error = 0;
    while (done < out.size()) {
        // write() may take only part of the text, so the loop goes on from done.
        const ssize_t n = ::write(fd_, out.data() + done, out.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write of 0 bytes sets no errno; EIO ends a loop that might otherwise spin.
            error = n < 0 ? errno : EIO;
            break;
        }
        done += static_cast<size_t>(n);
    }
    struct stat st {};
    // Writes to a deleted file still succeed, so a link count of 0 is the sign that the log is
    // gone. Pipes and devices are exempt.
    if (!error && !out.empty() && ::fstat(fd_, &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 0) error = ENOENT;
    if (error) {
        zel::logLine("LineLog: Write failed: " + std::string(std::strerror(error)) + "; log stopped.");
        ::close(fd_);
        // Later calls return 0 at the top, so a failure is reported once.
        fd_ = -1;
    }
    return error;
}

LineLog& SharedLineLog() {
    // Never destroyed, so threads may still log during exit.
    static auto* log = new LineLog;
    return *log;
}

}  // namespace zel::serial
