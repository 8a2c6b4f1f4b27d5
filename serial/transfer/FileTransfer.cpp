// SPDX-License-Identifier: GPL-3.0-or-later
#include "serial/transfer/FileTransfer.h"

#include "platform/Log.h"
#include "platform/Threads.h"
#include "platform/Translate.h"
#include "serial/transfer/ReceivedFiles.h"
#include "serial/transfer/TransferTexts.h"

#include <fcntl.h>
#include <linux/sockios.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// How often the progress is told while bytes move.
constexpr auto kProgressInterval = std::chrono::milliseconds(100);
// lrzsz reports every KiB on standard error. Taken at once, each line would
// wake us and switch away from the child: ZMODEM ran a third slower so. The
// report is read this often instead, into a pipe large enough to hold it.
constexpr auto kReportReadInterval = std::chrono::milliseconds(20);
constexpr int kReportPipeBytes = 1 << 20;
// A child asked to stop (SIGTERM, which lets lrzsz send its own cancel
// sequence) is killed after this.
constexpr auto kStopGrace = std::chrono::seconds(1);
// Bytes from the line that wait for a child that does not read: more is a
// far end that ignores the protocol, and its bytes are dropped.
constexpr size_t kLongestInbox = 16 * 1024 * 1024;
// The child's output goes to the line in pieces of about a tenth of a second
// of the line's speed, so that a cancel waits at most that long.
constexpr size_t kSmallestPiece = 64;
constexpr size_t kLargestPiece = 16 * 1024;
constexpr int kBitsPerCharacter = 10;
constexpr int kPiecesPerSecond = 10;
// How often to look whether the child has read the far end's ZFIN.
constexpr auto kOverAndOutLook = std::chrono::milliseconds(2);

// 115200 baud gives 115200 / 10 / 10 = 1152 bytes. 1200 baud gives 12, raised to 64; 3000000 baud
// gives 30000, lowered to 16384.
size_t pieceFor(uint32_t baudRate) {
    return std::clamp<size_t>(baudRate / kBitsPerCharacter / kPiecesPerSecond, kSmallestPiece, kLargestPiece);
}

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Resets the caller's variable, so that a second call, as from the destructor of Pipes after
// transfer() closed the child's ends, cannot close a number that another thread has been given
// meanwhile.
void closeIfOpen(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

// Bytes the process has handed to write() so far (/proc/PID/io, "wchar").
std::optional<uint64_t> writtenBytesOf(pid_t pid) {
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/io", static_cast<int>(pid));
    // The "e" sets close-on-exec, so that a program spawned by another thread at this moment does
    // not inherit the file.
    FILE* io = std::fopen(path, "re");
    if (!io) return std::nullopt;
    char line[128];
    std::optional<uint64_t> written;
    unsigned long long value = 0;
    while (std::fgets(line, sizeof line, io))
        if (std::sscanf(line, "wchar: %llu", &value) == 1) written = value;
    std::fclose(io);
    return written;
}

std::string baseName(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

// Owns the six descriptors of one transfer, with -1 for one that is not open. The destructor
// closes what is left, so every early return of transfer() releases them.
struct FileTransfer::Pipes {
    int toChild = -1, childIn = -1;     // a socket pair: send() without SIGPIPE
    int fromChild = -1, childOut = -1;  // the child's standard output: a pipe, or the line itself
    int errors = -1, childErr = -1;     // its standard error
    ~Pipes() {
        for (int* fd : {&toChild, &childIn, &fromChild, &childOut, &errors, &childErr}) closeIfOpen(*fd);
    }
    // Input and standard error always; the output through a pipe unless
    // the child writes to the line itself (`output`, taken over).
    bool make(int output) {
        int pair[2], err[2];
        // Stored before the first call that can fail: from here on the destructor closes the
        // descriptor taken over, also when make() returns false.
        childOut = output;
        // Close-on-exec keeps these descriptors out of other programs spawned by this process. The
        // child gets its own through dup2, whose copies do not carry the flag.
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) return false;
        toChild = pair[0];
        childIn = pair[1];
        if (::pipe2(err, O_CLOEXEC) != 0) return false;
        errors = err[0];
        childErr = err[1];
        // Larger if allowed; the default still holds 20 ms of a fast line's report.
        ::fcntl(errors, F_SETPIPE_SZ, kReportPipeBytes);
        // Only our ends become non-blocking, because readReportFrom reads until EAGAIN and the
        // worker must not hang on a full socket. The child's ends keep blocking, as a program
        // expects of its standard streams.
        if (::fcntl(toChild, F_SETFL, O_NONBLOCK) != 0 || ::fcntl(errors, F_SETFL, O_NONBLOCK) != 0) return false;
        if (output >= 0) return true;
        int out[2];
        if (::pipe2(out, O_CLOEXEC) != 0) return false;
        // This end stays blocking: pumpToLine has a thread to itself and simply waits in read().
        fromChild = out[0];
        childOut = out[1];
        return true;
    }
};

FileTransfer::FileTransfer(TamSerialPortPtr port, TransferRequest request, Listener listener)
        : port_(std::move(port)), request_(std::move(request)), listener_(std::move(listener)),
          watchesSessionEnd_(request_.Protocol == TransferProtocol::Zmodem &&
                             request_.Direction == TransferDirection::Receive) {
    wake_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    // The line is the transfer's from here: what the far end sends while the
    // child starts (an XMODEM receiver's first request) waits for it.
    if (port_) port_->setReceiveTap([this](std::span<const uint8_t> bytes) { return tapped(bytes); });
    worker_ = std::thread([this] { run(); });
}

// The join also waits for the finished callback, which runs on the worker. The object must
// therefore not be destroyed from one of its own callbacks: the thread would try to join itself.
FileTransfer::~FileTransfer() {
    cancel();
    if (worker_.joinable()) worker_.join();
    // Closed after the join, because the worker polls this descriptor until it ends.
    closeIfOpen(wake_);
}

// Gives the first executable match in the order of PATH, or nothing. An unset PATH is replaced by
// two usual folders, and empty entries, which a shell takes for the current folder, are skipped.
std::optional<std::string> FileTransfer::findProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    // For "/a:/b", five characters long, start goes 0, 3, 6, and 6 ends the loop. An empty PATH
    // makes one round with an empty folder.
    while (start <= folders.size()) {
        size_t end = folders.find(':', start);
        if (end == std::string::npos) end = folders.size();
        const std::string folder = folders.substr(start, end - start);
        if (!folder.empty()) {
            const std::string candidate = folder + "/" + name;
            if (::access(candidate.c_str(), X_OK) == 0) return candidate;
        }
        start = end + 1;
    }
    return std::nullopt;
}

void FileTransfer::stopSilent() {
    if (stop(StopReason::Silent)) zel::logLine("FileTransfer: The far end is silent, transfer stopped.");
}

void FileTransfer::cancel() { stop(StopReason::Cancelled); }

bool FileTransfer::stop(StopReason reason) {
    std::lock_guard lock(mutex_);
    if (stopped_ != StopReason::None) return false;
    stopped_ = reason;
    stoppedAt_ = Clock::now();
    if (child_ > 0) ::kill(child_, SIGTERM);
    const uint64_t one = 1;
    if (wake_ >= 0) [[maybe_unused]]
        auto n = ::write(wake_, &one, sizeof one);
    return true;
}

size_t FileTransfer::tapped(std::span<const uint8_t> all) {
    std::lock_guard lock(mutex_);
    std::span<const uint8_t> bytes = all;
    if (watchesSessionEnd_ && !sessionEnd_.ended()) {
        bytes = all.first(sessionEnd_.sessionPart(all));
        if (sessionEnd_.ended()) {
            // From here on the far end's bytes are the terminal's; its "OO"
            // comes first unless it was lost.
            overAndOutLeft_ = static_cast<int>(kZmodemOverAndOut.size());
            takesReceived_ = false;
            zel::logLine("FileTransfer: The far end ended its ZMODEM session.");
        }
    } else if (watchesSessionEnd_) {
        bytes = all.first(sessionEnd_.sessionPart(all));
    }
    bytesIn_ += bytes.size();
    if (bytes.empty()) return 0;
    if (inbox_.size() - inboxHead_ + bytes.size() > kLongestInbox) {
        if (!inboxOverflowed_) zel::logLine("FileTransfer: The program does not read, bytes from the line dropped.");
        inboxOverflowed_ = true;
        return bytes.size();
    }
    inbox_.insert(inbox_.end(), bytes.begin(), bytes.end());
    // Straight on from the reader's thread, without waking ours: every
    // answer the child waits for (XMODEM's, after each block) is one hop
    // less late.
    if (!pushToChildLocked() || sessionEnd_.ended()) {
        const uint64_t one = 1;
        [[maybe_unused]] auto n = ::write(wake_, &one, sizeof one);
    }
    return bytes.size();
}

void FileTransfer::handOverAndOutLocked() {
    if (!sessionEnd_.ended() || overAndOutGiven_ || toChild_ < 0 || inboxHead_ < inbox_.size()) return;
    // Only once the child has read the ZFIN: read together with it, the
    // "OO" would be thrown away with the rest of its buffer when it answers.
    int unread = 0;
    if (::ioctl(toChild_, SIOCOUTQ, &unread) != 0 || unread > 0) return;
    overAndOutGiven_ = true;
    [[maybe_unused]] auto n =
        ::send(toChild_, kZmodemOverAndOut.data(), kZmodemOverAndOut.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
}

bool FileTransfer::pushToChildLocked() {
    if (toChild_ < 0) return false;  // not yet: the bytes wait for the child
    while (inboxHead_ < inbox_.size() && toChild_ >= 0) {
        const ssize_t n =
            ::send(toChild_, inbox_.data() + inboxHead_, inbox_.size() - inboxHead_, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            inboxHead_ += static_cast<size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && errno == EAGAIN) {
            return false;
        } else {
            // The child closed its input: what comes is no longer its.
            inboxHead_ = inbox_.size();
        }
    }
    inbox_.clear();
    inboxHead_ = 0;
    return true;
}

void FileTransfer::run() {
    zel::nameCurrentThread("FileTransfer");
    TransferResult result = transfer();
    if (port_) port_->setReceiveTap({});
    takesReceived_ = false;
    zel::logLine(std::string("FileTransfer: End: ") + (result.Succeeded ? "succeeded, " : "failed, ") +
                 std::to_string(result.Bytes) + " bytes.");
    finished_ = true;
    if (listener_.finished) listener_.finished(result);
}

std::optional<std::string> FileTransfer::prepare(std::vector<std::string>& argv, std::string& workFolder) {
    const bool sending = request_.Direction == TransferDirection::Send;
    // What a quiet sender wrote is read from /proc (or counted on its way
    // through our pipe); without /proc it reports every KiB instead.
    const bool countable = writtenBytesOf(::getpid()).has_value();
    argv = TransferCommand(request_.Protocol, request_.Direction, countable);
    countWritten_ = countable && TransferCountsWrittenBytes(request_.Protocol, request_.Direction);
    const auto program = findProgram(argv[0]);
    if (!program)
        return zel::fillIn(zel::translate("FileTransfer", "Dateiübertragung nicht möglich: Das Programm „%1“ fehlt. "
                                                          "Bitte das Paket „%2“ installieren."),
                           {argv[0], kTransferPackage});
    argv[0] = *program;
    if (!port_ || !port_->isOpen())
        return zel::translate("FileTransfer", "Dateiübertragung nicht möglich: Es ist keine Verbindung offen.");
    const bool carriesNames = TransferProtocolInfoOf(request_.Protocol).CarriesNames;
    if (sending) {
        if (request_.Files.empty())
            return zel::translate("FileTransfer", "Dateiübertragung nicht möglich: Keine Datei gewählt.");
        if (!carriesNames && request_.Files.size() > 1)
            return zel::translate("FileTransfer", "Dateiübertragung nicht möglich: XMODEM überträgt nur eine Datei.");
        for (const std::string& file : request_.Files) {
            struct stat info {};
            if (::stat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || ::access(file.c_str(), R_OK) != 0)
                return zel::fillIn(
                    zel::translate("FileTransfer",
                                   "Dateiübertragung nicht möglich: Die Datei „%1“ kann nicht gelesen werden."),
                    {file});
            totalToSend_ += static_cast<uint64_t>(info.st_size);
            fileSizes_.push_back(static_cast<uint64_t>(info.st_size));
            argv.push_back(file);
        }
        return std::nullopt;
    }
    if (!carriesNames) {
        if (!IsPlainFileName(request_.XmodemName))
            return zel::fillIn(
                zel::translate("FileTransfer", "Dateiübertragung nicht möglich: „%1“ ist kein zulässiger Dateiname."),
                {request_.XmodemName});
        argv.push_back(request_.XmodemName);
    }
    const auto target = UsableReceiveFolder(request_.Folder);
    const auto folder = target ? MakeReceiveFolder(*target) : std::nullopt;
    if (!folder)
        return zel::fillIn(
            zel::translate("FileTransfer",
                           "Dateiübertragung nicht möglich: In den Ordner „%1“ kann nicht geschrieben werden."),
            {request_.Folder});
    if (*target != request_.Folder)
        zel::logLine("FileTransfer: The folder " + request_.Folder + " cannot be made; receiving into " + *target +
                     ".");
    targetFolder_ = *target;
    receiveFolder_ = workFolder = *folder;
    if (const auto free = FreeBytesAt(*folder); free && *free < request_.KeepFree)
        return TooLittleRoomText(request_.KeepFree, false);
    return std::nullopt;
}

TransferResult FileTransfer::transfer() {
    TransferResult result;
    std::vector<std::string> argv;
    std::string workFolder;
    if (auto refusal = prepare(argv, workFolder)) {
        if (!receiveFolder_.empty()) RemoveReceiveFolder(receiveFolder_);
        result.Message = *refusal;
        return result;
    }
    Pipes pipes;
    const int lineOutput = port_->openOutputForProgram();
    const bool direct = lineOutput >= 0;
    writesToLine_ = direct;
    // Through our pipe its bytes are counted on the way.
    countWritten_ = countWritten_ && direct;
    if (!pipes.make(lineOutput) || wake_ < 0) {
        if (!receiveFolder_.empty()) RemoveReceiveFolder(receiveFolder_);
        result.Message =
            zel::fillIn(zel::translate("FileTransfer", "Dateiübertragung nicht möglich: %1"), {std::strerror(errno)});
        return result;
    }
    {
        std::lock_guard lock(mutex_);
        toChild_ = pipes.toChild;
        pushToChildLocked();
    }
    // A close of the port (or an unplugged device) ends the transfer: the
    // child's own way to the device would outlive it.
    const int openDescriptor = port_->fileDescriptor();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipes.childIn, STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, pipes.childOut, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, pipes.childErr, STDERR_FILENO);
    // Nothing else of ours (the port's descriptor and its lock) goes along.
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    if (!workFolder.empty()) posix_spawn_file_actions_addchdir_np(&actions, workFolder.c_str());
    std::vector<char*> args;
    for (std::string& arg : argv) args.push_back(arg.data());
    args.push_back(nullptr);
    std::string command;
    for (const std::string& arg : argv) command += (command.empty() ? "" : " ") + arg;
    zel::logLine("FileTransfer: Start" + std::string(direct ? ", writing to the line: " : ": ") + command);

    start_ = Clock::now();
    pid_t pid = -1;
    int spawnError;
    {
        std::lock_guard lock(mutex_);
        spawnError = stopped_ != StopReason::None
                         ? ECANCELED
                         : ::posix_spawn(&pid, argv[0].c_str(), &actions, nullptr, args.data(), environ);
        if (spawnError == 0) child_ = pid;
    }
    posix_spawn_file_actions_destroy(&actions);
    closeIfOpen(pipes.childIn);
    closeIfOpen(pipes.childOut);
    closeIfOpen(pipes.childErr);
    if (spawnError != 0) {
        port_->setReceiveTap({});
        if (!receiveFolder_.empty()) RemoveReceiveFolder(receiveFolder_);
        result.CancelledHere = spawnError == ECANCELED;
        result.Message = result.CancelledHere
                             ? zel::translate("FileTransfer", "Übertragung abgebrochen.")
                             : zel::fillIn(zel::translate("FileTransfer", "Dateiübertragung nicht möglich: %1"),
                                           {std::strerror(spawnError)});
        return result;
    }

    std::thread toLine;
    if (!direct) toLine = std::thread([this, fd = pipes.fromChild] { pumpToLine(fd); });
    TransferReport report;
    feedChild(pipes, report, openDescriptor);

    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    StopReason stopped;
    {
        std::lock_guard lock(mutex_);
        child_ = -1;
        stopped = stopped_;
    }
    // Bytes after the child's end are the terminal's again.
    if (toLine.joinable()) toLine.join();
    port_->setReceiveTap({});
    takesReceived_ = false;
    {
        std::lock_guard lock(mutex_);
        toChild_ = -1;
    }
    const bool cancelled = stopped == StopReason::Cancelled;
    const bool silent = stopped == StopReason::Silent;
    const bool lineLost = stopped == StopReason::LineLost;
    const bool noRoom = stopped == StopReason::NoRoom;
    result.Seconds = secondsSince(start_);
    const bool exitedWell = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    result.Succeeded = exitedWell && stopped == StopReason::None;
    result.CancelledHere = cancelled;
    result.Failure = result.Succeeded ? TransferFailure::None : silent ? TransferFailure::Timeout : report.failure();
    if (cancelled || silent || noRoom) {
        std::vector<uint8_t> sequence(kCancelCount, kCancelByte);
        sequence.insert(sequence.end(), kCancelCount, kBackspaceByte);
        port_->sendData(sequence);
    }

    TransferOutcome outcome;
    outcome.Seconds = result.Seconds;
    outcome.Skipped = report.skipped();
    outcome.MoreSkipped = report.moreSkipped();
    if (request_.Direction == TransferDirection::Send) {
        for (size_t i = 0; i < request_.Files.size(); ++i) {
            const std::string& file = request_.Files[i];
            const bool declined = std::any_of(outcome.Skipped.begin(), outcome.Skipped.end(),
                                              [&](const SkippedFile& skip) { return skip.Name == file; });
            if (declined) continue;
            outcome.Files.push_back(baseName(file));
            outcome.Bytes += fileSizes_[i];
        }
    } else {
        outcome.Receiving = true;
        outcome.Folder = targetFolder_;
        takeReceived(report, result.Succeeded, result, outcome);
    }
    result.Files = outcome.Files;
    result.Bytes = result.Succeeded ? outcome.Bytes : 0;
    if (outcome.Receiving) result.Bytes = outcome.Bytes;
    result.Folder = outcome.Folder;
    result.Renamed = outcome.Renamed;
    result.Skipped = outcome.Skipped;
    // A file left out is never a success.
    const bool leftOut = !outcome.Skipped.empty() || outcome.MoreSkipped > 0;
    if (cancelled)
        result.Message = zel::translate("FileTransfer", "Übertragung abgebrochen.");
    else if (lineLost)
        result.Message = zel::translate("FileTransfer", "Übertragung fehlgeschlagen: Die Verbindung ist getrennt.");
    else if (noRoom)
        result.Message = TooLittleRoomText(request_.KeepFree);
    else if (!result.Message.empty())
        result.Succeeded = false;
    else if (result.Succeeded || (exitedWell && stopped == StopReason::None))
        result.Message = TransferOutcomeText(outcome);
    else
        result.Message = TransferFailureText(result.Failure);
    if (leftOut) result.Succeeded = false;
    return result;
}

void FileTransfer::takeReceived(const TransferReport& report, bool succeeded, TransferResult& result,
                                TransferOutcome& outcome) {
    // Without success, the file being received when it ended is incomplete;
    // every one started before it arrived whole.
    std::vector<std::string> whole;
    if (succeeded) {
        whole = FilesIn(receiveFolder_);
    } else if (report.startedFiles().size() > 1) {
        whole.assign(report.startedFiles().begin(), report.startedFiles().end() - 1);
    }
    // A name with a folder that lrzsz did not say it left out.
    for (const std::string& started : report.startedFiles()) {
        const bool told = std::any_of(outcome.Skipped.begin(), outcome.Skipped.end(),
                                      [&](const SkippedFile& skip) { return skip.Name == started; });
        if (!IsPlainFileName(started) && !told && outcome.Skipped.size() < TransferReport::kMostSkipped)
            outcome.Skipped.push_back({started, TransferSkip::NotAPlainName});
    }
    for (const std::string& name : whole) {
        struct stat info {};
        if (::stat((receiveFolder_ + "/" + name).c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
        const std::string safe = SafeFileName(name);
        if (auto stored = MoveWithoutReplacing(receiveFolder_, name, targetFolder_, safe)) {
            outcome.Files.push_back(*stored);
            if (safe != name) outcome.Renamed.push_back(*stored);
            outcome.Bytes += static_cast<uint64_t>(info.st_size);
        } else if (result.Message.empty()) {
            result.Message = zel::fillIn(zel::translate("FileTransfer", "Übertragung fehlgeschlagen: %1 kann nicht in "
                                                                        "den Ordner „%2“ gelegt werden."),
                                         {ShownName(name), targetFolder_});
        }
    }
    RemoveReceiveFolder(receiveFolder_);
}

TransferProgress FileTransfer::progressOf(const TransferReport& report) const {
    TransferProgress progress;
    progress.Seconds = secondsSince(start_);
    const bool sending = request_.Direction == TransferDirection::Send;
    progress.File = report.currentFile();
    if (progress.File.empty())
        progress.File = sending ? baseName(request_.Files.front()) : request_.XmodemName;
    else
        progress.File = baseName(progress.File);
    // A far end's name is shown without its control characters.
    progress.File = ShownName(progress.File);
    uint64_t reported = report.earlierBytes() + report.fileBytes();
    // A receiver's count is what it has written (XMODEM's and YMODEM's
    // receivers report blocks, not bytes).
    if (!sending) reported = std::max(reported, lastReceived_);
    // Without a count from lrzsz, the bytes on the line (when they pass us).
    progress.Bytes = reported > 0 ? reported : (sending ? bytesOut_.load() : bytesIn_.load());
    progress.Total = sending ? totalToSend_ : report.earlierBytes() + report.fileSize();
    if (progress.Total > 0 && !report.fileSize() && !sending) progress.Total = 0;
    if (progress.Total > 0) progress.Bytes = std::min(progress.Bytes, progress.Total);
    return progress;
}

// Compares four counters with their last values and stores the new ones, so a second call in the
// same round would see no movement. It also refreshes lastReceived_, which progressOf reads, and
// therefore runs first.
bool FileTransfer::moved(const TransferReport& report) {
    bool moved = false;
    for (auto [last, now] : {std::pair{&lastMoves_, report.moves()}, std::pair{&lastBytesIn_, bytesIn_.load()},
                             std::pair{&lastBytesOut_, bytesOut_.load()},
                             std::pair{&lastReceived_, receiveFolder_.empty() ? 0 : BytesIn(receiveFolder_)}}) {
        moved = moved || *last != now;
        *last = now;
    }
    return moved;
}

void FileTransfer::feedChild(Pipes& pipes, TransferReport& report, int openDescriptor) {
    auto lastProgress = Clock::now() - kProgressInterval;
    auto lastReportRead = lastProgress;
    std::vector<char> buffer(64 * 1024);
    bool killed = false;
    auto lastMoveAt = Clock::now();
    for (;;) {
        const auto now = Clock::now();
        bool toWrite, overAndOutDue;
        {
            std::lock_guard lock(mutex_);
            toWrite = inboxHead_ < inbox_.size();
            overAndOutDue = sessionEnd_.ended() && !overAndOutGiven_;
            if (stopped_ != StopReason::None && !killed && now - stoppedAt_ >= kStopGrace && child_ > 0) {
                ::kill(child_, SIGKILL);
                killed = true;
            }
        }
        // Between reads of the report only its end (the child gone) wakes us.
        const auto reportDue = lastReportRead + kReportReadInterval;
        const bool readReport = now >= reportDue;
        const auto untilDue = std::chrono::ceil<std::chrono::milliseconds>(reportDue - now).count();
        int timeout = readReport ? static_cast<int>(kProgressInterval.count())
                                 : static_cast<int>(std::max<long long>(untilDue, 1));
        // The child takes the ZFIN at once; nothing tells when it has.
        if (overAndOutDue) timeout = std::min(timeout, static_cast<int>(kOverAndOutLook.count()));
        pollfd fds[3] = {{wake_, POLLIN, 0},
                         {pipes.errors, static_cast<short>(readReport ? POLLIN : 0), 0},
                         {toWrite ? pipes.toChild : -1, POLLOUT, 0}};
        if (::poll(fds, 3, timeout) < 0 && errno != EINTR) break;
        if (fds[0].revents & POLLIN) {
            uint64_t count;
            [[maybe_unused]] auto n = ::read(wake_, &count, sizeof count);
        }
        {
            std::lock_guard lock(mutex_);
            if (fds[2].revents & (POLLOUT | POLLERR | POLLHUP)) pushToChildLocked();
            handOverAndOutLocked();
        }
        if (fds[1].revents & (POLLIN | POLLHUP | POLLERR)) {
            lastReportRead = Clock::now();
            if (!readReportFrom(pipes.errors, buffer, report)) break;  // the child is gone
        }
        if (const auto after = Clock::now(); after - lastProgress >= kProgressInterval) {
            lastProgress = after;
            if (countWritten_) countWritten();
            // Nothing moving for the silence limit: the far end is silent.
            if (moved(report))
                lastMoveAt = after;
            else if (after - lastMoveAt >= request_.SilenceLimit)
                stopSilent();
            if (openDescriptor == 0 || port_->fileDescriptor() != openDescriptor) stop(StopReason::LineLost);
            if (roomRunsOut(report) && stop(StopReason::NoRoom))
                zel::logLine("FileTransfer: The disk is almost full, transfer stopped.");
            if (listener_.progress) listener_.progress(progressOf(report));
        }
    }
}

bool FileTransfer::roomRunsOut(const TransferReport& report) const {
    if (receiveFolder_.empty()) return false;
    const auto free = FreeBytesAt(receiveFolder_);
    if (!free) return false;
    const uint64_t coming = report.fileSize() > report.fileBytes() ? report.fileSize() - report.fileBytes() : 0;
    return *free < coming || *free - coming < request_.KeepFree;
}

// Subtracts the report from all the child has written: 10300 bytes with 300 of report read give
// 10000 for the line. Report bytes still unread make the figure a little too high for a moment,
// and the maximum keeps it from falling back later.
void FileTransfer::countWritten() {
    pid_t child;
    {
        std::lock_guard lock(mutex_);
        // Copied so that the lock is not held while /proc is read; tapped() needs it for each
        // chunk from the line.
        child = child_;
    }
    if (child <= 0) return;
    // Its report is written too; what of it is still in the pipe is a few bytes.
    if (const auto written = writtenBytesOf(child); written && *written > reportBytes_)
        bytesOut_ = std::max(bytesOut_.load(), *written - reportBytes_);
}

// Empties the pipe in one go, since the next look is up to 20 ms away. A read may end in the
// middle of a line.
bool FileTransfer::readReportFrom(int errors, std::vector<char>& buffer, TransferReport& report) {
    for (;;) {
        const ssize_t n = ::read(errors, buffer.data(), buffer.size());
        if (n > 0) {
            reportBytes_ += static_cast<uint64_t>(n);
            report.feed(std::string_view(buffer.data(), static_cast<size_t>(n)));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        // EAGAIN means empty for now. 0 means that no process holds the writing end any more, and
        // other errors are treated as that end too.
        return n < 0 && errno == EAGAIN;
    }
}

void FileTransfer::pumpToLine(int fromChild) {
    zel::nameCurrentThread("FileTransfer line");
    // The speed is read once; a change during the transfer does not alter the piece size.
    std::vector<uint8_t> piece(pieceFor(port_->baudRate()));
    bool lost = false;
    for (;;) {
        const ssize_t n = ::read(fromChild, piece.data(), piece.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        if (lost) continue;  // drained, so that the child never blocks
        if (!port_->sendData(std::span<const uint8_t>(piece.data(), static_cast<size_t>(n)))) {
            lost = true;
            stop(StopReason::LineLost);
            continue;
        }
        // Counted after the port has accepted the piece, so a refused one does not pass for
        // movement in moved().
        bytesOut_ += static_cast<uint64_t>(n);
    }
}
