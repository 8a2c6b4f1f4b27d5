// SPDX-License-Identifier: GPL-3.0-or-later
// ptyfar: the far end of a serial line, for tests and measurements. Opens a
// pseudo-terminal, prints its slave path (the "device" the terminal opens)
// and then, driven by commands on standard input, writes bytes to the
// terminal and reports what the terminal sends, with timestamps.
//
// Output lines (standard output, one event each; times in microseconds of
// the realtime clock, comparable with `date +%s%6N`):
//   pty PATH                     first line
//   read TIME COUNT HEX          bytes the terminal sent
//   started TIME                 the first bytes of a "file" command went out
//   wrote TIME_FIRST TIME_LAST COUNT   a "file" command has been written out
//   mark TIME                    answer to "mark"
//   closed                       the far end is gone ("close")
// Commands (one per line):
//   hex 1b 07                    writes these bytes
//   text Hello\r\n               writes the text (escapes \r \n \t \e \\ \xHH)
//   file PATH                    writes the file as fast as the terminal takes it
//   mark                         prints the time
//   close                        closes the far end (the device is unplugged) and ends
//   exec PROGRAM ARGS...         runs the program (blank-separated arguments) on
//                                the line until it ends, then reports
//                                "exec STATUS"; meanwhile nothing else is read
// At the end of the commands the tool keeps serving until it is killed.
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

long long nowMicros() {
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string fromHex(const std::string& text) {
    std::string out;
    int high = -1;
    for (char c : text) {
        const int d = hexDigit(c);
        if (d < 0) continue;
        if (high < 0) {
            high = d;
        } else {
            out.push_back(static_cast<char>(high * 16 + d));
            high = -1;
        }
    }
    return out;
}

std::string unescape(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out.push_back(text[i]);
            continue;
        }
        const char c = text[++i];
        switch (c) {
        case 'r': out.push_back('\r'); break;
        case 'n': out.push_back('\n'); break;
        case 't': out.push_back('\t'); break;
        case 'e': out.push_back('\x1b'); break;
        case 'x':
            if (i + 2 < text.size() && hexDigit(text[i + 1]) >= 0 && hexDigit(text[i + 2]) >= 0) {
                out.push_back(static_cast<char>(hexDigit(text[i + 1]) * 16 + hexDigit(text[i + 2])));
                i += 2;
            }
            break;
        default: out.push_back(c); break;
        }
    }
    return out;
}

void report(const char* format, auto... args) {
    std::printf(format, args...);
    std::fflush(stdout);
}

struct FarEnd {
    int master = -1;
    int slave = -1;   // held open so that the terminal's closing and reopening loses nothing
    std::string out;  // bytes still to write
    size_t outStart = 0;
    bool fileRunning = false;
    long long fileFirst = 0;
    size_t fileBytes = 0;
    std::string commandLine;
    bool commandsOpen = true;

    bool open() {
        master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) return false;
        const char* name = ::ptsname(master);
        if (!name) return false;
        slave = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (slave < 0) return false;
        termios raw{};
        ::tcgetattr(slave, &raw);
        ::cfmakeraw(&raw);
        ::tcsetattr(slave, TCSANOW, &raw);
        ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
        report("pty %s\n", name);
        return true;
    }

    void queue(const std::string& bytes) { out += bytes; }

    // False when the far end is to end.
    bool command(const std::string& line) {
        const size_t space = line.find(' ');
        const std::string verb = line.substr(0, space);
        const std::string rest = space == std::string::npos ? "" : line.substr(space + 1);
        if (verb == "hex") {
            queue(fromHex(rest));
        } else if (verb == "text") {
            queue(unescape(rest));
        } else if (verb == "file") {
            // Read in one go: a byte-wise read of a long flood would keep
            // the far end from reading what the terminal sends meanwhile.
            std::ifstream in(rest, std::ios::binary | std::ios::ate);
            const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1;
            std::string bytes(size > 0 ? static_cast<size_t>(size) : 0, '\0');
            if (size < 0 || !in.seekg(0) || !in.read(bytes.data(), size)) {
                report("error cannot read %s\n", rest.c_str());
                return true;
            }
            fileRunning = true;
            fileFirst = 0;
            fileBytes = bytes.size();
            queue(bytes);
        } else if (verb == "exec") {
            execute(rest);
        } else if (verb == "mark") {
            report("mark %lld\n", nowMicros());
        } else if (verb == "close") {
            return false;
        } else if (!verb.empty()) {
            report("error unknown command %s\n", verb.c_str());
        }
        return true;
    }

    // The program talks to the line through a relay: a program on the master
    // itself would set terminal modes that the terminal's side shares.
    void execute(const std::string& commandLine) {
        std::vector<std::string> args;
        for (size_t start = 0; start < commandLine.size();) {
            const size_t end = std::min(commandLine.find(' ', start), commandLine.size());
            if (end > start) args.push_back(commandLine.substr(start, end - start));
            start = end + 1;
        }
        int pair[2];
        if (args.empty() || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) {
            report("error cannot run %s\n", commandLine.c_str());
            return;
        }
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::dup2(pair[1], STDIN_FILENO);
            ::dup2(pair[1], STDOUT_FILENO);
            std::vector<char*> argv;
            for (std::string& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execvp(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(pair[1]);
        char buffer[4096];
        for (bool running = pid > 0; running;) {
            pollfd fds[2] = {{master, POLLIN, 0}, {pair[0], POLLIN, 0}};
            if (::poll(fds, 2, -1) < 0 && errno != EINTR) break;
            if (fds[1].revents & (POLLIN | POLLHUP | POLLERR)) {
                const ssize_t n = ::read(pair[0], buffer, sizeof buffer);
                if (n <= 0) break;
                for (ssize_t done = 0; done < n;) {
                    const ssize_t w = ::write(master, buffer + done, static_cast<size_t>(n - done));
                    if (w > 0)
                        done += w;
                    else if (errno == EAGAIN)
                        ::poll(fds, 0, 1);
                    else
                        break;
                }
            }
            if (fds[0].revents & POLLIN) {
                const ssize_t n = ::read(master, buffer, sizeof buffer);
                if (n > 0) ::send(pair[0], buffer, static_cast<size_t>(n), MSG_NOSIGNAL);
            }
        }
        ::close(pair[0]);
        int status = -1;
        if (pid > 0) ::waitpid(pid, &status, 0);
        report("exec %d\n", status);
    }

    bool readCommands() {
        char buffer[4096];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) {
            commandsOpen = false;
            return true;
        }
        commandLine.append(buffer, static_cast<size_t>(n));
        for (size_t end; (end = commandLine.find('\n')) != std::string::npos;) {
            const std::string line = commandLine.substr(0, end);
            commandLine.erase(0, end + 1);
            if (!command(line)) return false;
        }
        return true;
    }

    void readTerminal() {
        unsigned char buffer[4096];
        const ssize_t n = ::read(master, buffer, sizeof buffer);
        if (n <= 0) return;
        std::string hex;
        for (ssize_t i = 0; i < n; ++i) {
            char two[4];
            std::snprintf(two, sizeof two, "%02x", buffer[i]);
            hex += two;
        }
        report("read %lld %zd %s\n", nowMicros(), n, hex.c_str());
    }

    void writeTerminal() {
        const ssize_t n = ::write(master, out.data() + outStart, out.size() - outStart);
        if (n <= 0) return;
        if (fileRunning && fileFirst == 0) {
            fileFirst = nowMicros();
            report("started %lld\n", fileFirst);
        }
        outStart += static_cast<size_t>(n);
        if (outStart < out.size()) return;
        out.clear();
        outStart = 0;
        if (fileRunning) {
            fileRunning = false;
            report("wrote %lld %lld %zu\n", fileFirst, nowMicros(), fileBytes);
        }
    }

    int run() {
        for (;;) {
            pollfd fds[2] = {{master, static_cast<short>(POLLIN | (out.empty() ? 0 : POLLOUT)), 0},
                             {commandsOpen ? STDIN_FILENO : -1, POLLIN, 0}};
            if (::poll(fds, 2, -1) < 0) {
                if (errno == EINTR) continue;
                return 1;
            }
            if (fds[0].revents & POLLIN) readTerminal();
            if (fds[0].revents & POLLOUT) writeTerminal();
            if (fds[1].revents & (POLLIN | POLLHUP) && !readCommands()) break;
        }
        ::close(slave);
        ::close(master);
        report("closed\n");
        return 0;
    }
};

}  // namespace

int main() {
    FarEnd far;
    if (!far.open()) {
        std::fprintf(stderr, "ptyfar: cannot open a pseudo-terminal: %s\n", std::strerror(errno));
        return 1;
    }
    return far.run();
}
