/*
 * Runs the life of serial devices. open() claims the descriptor, sets up the line and starts a
 * reader thread, which passes received bytes and modem-line changes to the main thread until an
 * eventfd tells it to stop. Closing has two stages: a caller sets `cancelled`, then the reader
 * restores and closes the device, tells the delegate and starts a pending reopen. Senders and
 * setters share the descriptor under ioMutex, while lifecycleMutex orders opening against closing;
 * where both are held, lifecycleMutex is taken first. A map of weak pointers keeps one live object
 * per path.
 */
#include "serial/device/TamSerialPort.h"

#include "platform/MainThread.h"
#include "platform/Threads.h"
#include "serial/device/DeviceNames.h"
#include "serial/device/ModemLines.h"
#include "serial/device/ProcessExit.h"
#include "serial/device/Termios2.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <shared_mutex>
#include <thread>
#include <utility>

namespace zel::serial {
namespace {
std::atomic<bool> exiting{false};
}
void noteProcessExiting() { exiting.store(true); }
bool processExiting() { return exiting.load(); }
} // namespace zel::serial

namespace {

using Clock = std::chrono::steady_clock;
// Upper bound of one read, so a long burst reaches the delegate in parts: 2500 waiting bytes take
// at least three reads.
constexpr size_t kReadChunk = 1024;
// Also the pause after a failed poll in the reader loop.
constexpr auto kModemPollInterval = std::chrono::milliseconds(10);
// Gated output (DTR/DSR, DCD) goes out in small pieces so that a line that
// drops stops it soon, and is re-checked this often while the line is down.
constexpr size_t kGatedPiece = 64;
constexpr auto kGateRecheck = std::chrono::milliseconds(1);
// Negative, so it can be confused neither with an errno value, which is positive, nor with 0 for
// "send".
constexpr int kCancelled = -1;

// The device is gone: it answers these, or end of file on a read (a hang-up).
bool meansDeviceGone(int err) { return err == EIO || err == ENXIO || err == ENODEV; }
// The device has no modem lines (a pseudo-terminal).
bool meansNoModemLines(int err) { return err == ENOTTY || err == EINVAL; }

// Runs fn on the main thread: at once when already there, else waiting or
// queued. During process exit nobody waits for the main thread any more.
void deliverOnMain(std::function<void()> fn, bool wait) {
    if (zel::isMainThread()) {
        // Here fn runs inside the caller's frame, with whatever locks the caller still holds. A
        // delegate may call back into the port, so locks it would need must be released before.
        fn();
    } else if (zel::serial::processExiting()) {
        // fn is dropped, also when waiting was asked, so that a reader finishing its close cannot
        // hang on a main thread that has stopped serving its queue.
        return;
    } else if (wait) {
        zel::runOnMainAndWait(fn);
    } else {
        zel::runOnMain(std::move(fn));
    }
}

// The process-wide list of live ports by path (non-owning). Never destroyed,
// so that ports dying during exit can still leave it.
struct Identity {
    std::mutex mutex;
    // Weak entries do not keep a port alive. An expired one stays until the port's destructor
    // erases it or a new port for the path replaces it.
    std::map<std::string, std::weak_ptr<TamSerialPort>> ports;
};
Identity& identity() {
    static auto* registry = new Identity;
    return *registry;
}

std::string nameFromPath(const std::string& path) {
    // "/dev/pts/3" gives "pts/3"; a path outside /dev/ is kept whole.
    return path.starts_with("/dev/") ? path.substr(5) : path;
}

} // namespace

// Everything behind the public interface. It lives exactly as long as its port, which keeps the
// raw `owner` pointer valid. The atomics can be read without a lock, but each stands for itself:
// several loads are not one consistent snapshot.
struct TamSerialPort::State {
    explicit State(TamSerialPort* port, const TamSerialDeviceInfo& info) : owner(port), device(info) {}

    TamSerialPort* owner;
    // Constant after construction, so the path can be read on any thread without a lock.
    const TamSerialDeviceInfo device;

    // Line settings.
    std::atomic<uint32_t> baudRate{19200};
    std::atomic<bool> allowsNonStandardBaudRates{false};
    std::atomic<unsigned> numberOfStopBits{1};
    std::atomic<unsigned> parity{TamSerialPortParityNone};
    std::atomic<bool> shouldEchoReceivedData{false};
    std::atomic<bool> rtsCts{false}, dtrDsr{false}, dcdOutput{false};
    // rts and dtr hold the wanted output state, also while closed. cts, dsr and dcd hold the last
    // polled input state and are written on the main thread.
    std::atomic<bool> rts{false}, dtr{false}, cts{false}, dsr{false}, dcd{false};

    // Terminal settings.
    std::atomic<bool> shouldEchoKeyboardData{false}, showCtrlCharacters{false}, ignoreCRLF{true}, makeLFCR{false},
        dumpPrinter{false};
    mutable std::mutex textMutex;
    std::string fontColor{"Grün"}, backgroundColor{"Schwarz"}, terminalEmulation{"ZelTerminal"};

    mutable std::mutex delegateMutex;
    std::shared_ptr<TamSerialPortDelegate> delegate;

    // Open and close. lifecycleMutex guards the bookkeeping; ioMutex is held
    // shared by everyone who uses the descriptor besides the reader thread,
    // and exclusively while the descriptor is set up or closed.
    std::mutex lifecycleMutex;
    std::condition_variable closedCondition;
    std::shared_mutex ioMutex;
    // Stays nonzero through the first stage of a close, so a nonzero value alone does not mean
    // usable; `cancelled` has to be tested too.
    std::atomic<int> fd{0};
    // It is never read, only polled, so one write keeps it readable and wakes the reader and every
    // blocked sender alike.
    int cancelFd = -1;                    // eventfd, readable once closing was asked
    // Stays set after the close; the next successful open clears it.
    std::atomic<bool> cancelled{false};   // first stage of close done
    bool closing = false;                 // from the first stage until the close is complete
    bool reopenAfterClose = false;        // open once the close is complete
    // Remains joinable after the thread has ended, until the next open() or the destructor
    // collects it.
    std::thread reader;
    zel::serial::SavedAttributes originalPortAttributes;
    std::shared_ptr<TamModemLineDriver> modemDriver;        // for the next open
    // Kept apart from modemDriver so that a driver set while the port is open cannot change under
    // the threads using this one.
    std::shared_ptr<TamModemLineDriver> activeModemDriver;  // of the open port

    // Per open: reported once each.
    std::atomic<bool> noModemLines{false};
    std::atomic<bool> modemLinesErrorReported{false};
    std::atomic<bool> gatingUnsupportedReported{false};
    // Per disappearance of the device.
    std::atomic<bool> removalHandled{false};

    // Needs a live shared owner, so the destructor must not use it.
    TamSerialPortPtr self() { return owner->shared_from_this(); }

    void report(const TamSerialPortPtr& port, int code, bool wait, const std::string& text = {}) {
        TamSerialError error = TamSerialError::posix(code, device.calloutDevice);
        if (!text.empty()) error.localizedDescription = text;
        // The captured port stays alive until a queued report has run. The delegate is looked up
        // only then, so a report reaches whoever is delegate at delivery.
        deliverOnMain(
            [port, error] {
                if (auto d = port->delegate()) d->serialPortDidEncounterError(port, error);
            },
            wait);
    }

    // RTS/CTS is left out because it goes to the driver with the line settings; only these two are
    // enforced by the send loop.
    bool gatingWanted() const { return dtrDsr.load() || dcdOutput.load(); }

    // The errors to report when the device turns out to have no modem lines:
    // that error once, and ENOTSUP once when a gated flow control is on.
    std::vector<int> noteNoModemLines(int err) {
        std::vector<int> errors;
        noModemLines.store(true);
        // The reader, a sender and a setter may find this out at the same time; exchange lets just
        // one of them report. With DTR/DSR on, the first ENOTTY yields {ENOTTY, ENOTSUP} and a
        // second call yields nothing.
        if (!modemLinesErrorReported.exchange(true)) errors.push_back(err);
        if (gatingWanted() && !gatingUnsupportedReported.exchange(true)) errors.push_back(ENOTSUP);
        return errors;
    }

    zel::serial::LineSettings lineSettings() const {
        return {baudRate.load(), numberOfStopBits.load(), parity.load(), shouldEchoReceivedData.load(),
                rtsCts.load()};
    }

    int writeModemLines(int descriptor) {
        int bits = 0;
        // Reads before writing so that the other bits go back as they were. With RTS wanted and
        // DTR not, a read of DTR|CTS is written as RTS|CTS. Returns 0 or an errno value.
        if (int err = activeModemDriver->getModemLines(descriptor, bits)) return err;
        bits = rts.load() ? bits | TamModemLineRTS : bits & ~TamModemLineRTS;
        bits = dtr.load() ? bits | TamModemLineDTR : bits & ~TamModemLineDTR;
        return activeModemDriver->setModemLines(descriptor, bits);
    }

    // Shared use of the descriptor, unless a close has begun: a closing port
    // may hold the exclusive lock for as long as its output drains, and
    // nobody should wait for that.
    bool lockForUse(std::shared_lock<std::shared_mutex>& lock) {
        // Takes a deferred lock. After a false result the lock may be held or not; the caller just
        // leaves its scope.
        if (cancelled.load()) return false;
        if (!lock.try_lock()) {
            // The exclusive holder is either a closing reader or an open() setting the port up.
            // Testing again tells them apart, and only the short set-up is waited for.
            if (cancelled.load()) return false;
            lock.lock();
        }
        // A close may have begun or finished while this thread waited, so the state is judged
        // again under the lock.
        return fd.load() != 0 && !cancelled.load();
    }

    void applyIfOpen() {
        int err = 0;
        {
            // The inner scope ends before the report: on the main thread the delegate runs at once
            // and may call a setter that takes this lock again.
            std::shared_lock io(ioMutex, std::defer_lock);
            if (!lockForUse(io)) return;
            err = zel::serial::applyLineSettings(fd.load(), lineSettings());
        }
        if (err) report(self(), err, false);
    }

    void writeModemLinesIfOpen() {
        std::vector<int> errors;
        {
            std::shared_lock io(ioMutex, std::defer_lock);
            // Once the device is known to have no modem lines, the wanted state is only remembered
            // and no further errors arise.
            if (!lockForUse(io) || noModemLines.load()) return;
            int err = writeModemLines(fd.load());
            if (meansNoModemLines(err)) errors = noteNoModemLines(err);
            else if (err) errors.push_back(err);
        }
        for (int err : errors) report(self(), err, false);
    }

    void beginCloseLocked() {
        // The caller must hold lifecycleMutex. That keeps cancelFd valid here, since the reader
        // closes it under the same mutex. A closed or already closing port is left as it is.
        if (fd.load() == 0 || cancelled.load()) return;
        // Set before the eventfd is written, so a thread woken by it finds the flag already true.
        cancelled.store(true);
        closing = true;
        // An eventfd takes writes of an 8-byte integer, which is added to its counter; any nonzero
        // counter makes it readable.
        uint64_t one = 1;
        (void)!::write(cancelFd, &one, sizeof one);
    }

    void changeFlowControl(std::atomic<bool>& setting, bool value) {
        // Setting the same value again must not interrupt an open connection.
        if (setting.load() == value) return;
        std::unique_lock life(lifecycleMutex);
        bool wasOpen = fd.load() != 0 && !cancelled.load();
        if (!wasOpen) {
            // Closed, or closing: a pending reopen picks the value up.
            setting.store(value);
            return;
        }
        if (zel::isMainThread()) {
            // The second stage of the close needs this thread, so it cannot
            // wait here: the reopen follows when the close is complete.
            setting.store(value);
            reopenAfterClose = true;
            // Not close(), which would lock lifecycleMutex a second time and clear the reopen just
            // requested.
            beginCloseLocked();
            return;
        }
        beginCloseLocked();
        // The wait releases lifecycleMutex, which the reader needs to finish the close. The new
        // value is stored only afterwards, so the old connection ends under its old setting.
        closedCondition.wait(life, [&] { return !closing; });
        setting.store(value);
        // open() locks lifecycleMutex itself, and the mutex is not recursive.
        life.unlock();
        owner->open();
    }

    // Waits until the output lines that gate sending are up. 0: send (also
    // when the device turned out to have no modem lines), kCancelled: the
    // port is closing, else the errno of a failed line read.
    int waitForOutputLines(const TamSerialPortPtr& port, int descriptor) {
        for (;;) {
            // Tested on every pass, so a close ends the wait within about one recheck interval
            // even if the line never rises.
            if (cancelled.load()) return kCancelled;
            if (!gatingWanted() || noModemLines.load()) return 0;
            int bits = 0;
            if (int err = activeModemDriver->getModemLines(descriptor, bits)) {
                if (!meansNoModemLines(err)) return err;
                for (int e : noteNoModemLines(err)) report(port, e, false);
                return 0;
            }
            // A gate that is switched off counts as up. With only DTR/DSR on and bits holding just
            // CTS, dsrUp is false and dcdUp true, so the loop waits until DSR rises.
            bool dsrUp = !dtrDsr.load() || (bits & TamModemLineDSR);
            bool dcdUp = !dcdOutput.load() || (bits & TamModemLineDCD);
            if (dsrUp && dcdUp) return 0;
            std::this_thread::sleep_for(kGateRecheck);
        }
    }

    // Waits until the descriptor takes bytes; false when the port is closing.
    bool waitWritable(int descriptor) {
        // There is no time-out: the device held by flow control may stay full for any length of
        // time, and the eventfd is what lets a close end the wait.
        pollfd fds[2] = {{descriptor, POLLOUT, 0}, {cancelFd, POLLIN, 0}};
        for (;;) {
            if (cancelled.load()) return false;
            int r = ::poll(fds, 2, -1);
            if (r < 0 && errno == EINTR) continue;
            // An error or hang-up on the device also returns true; the write that follows then
            // gets the errno to report.
            return !cancelled.load() && !(fds[1].revents & POLLIN);
        }
    }

    // ---- The reader thread ----

    void readerMain(const TamSerialPortPtr& port) {
        zel::nameCurrentThread("TamSerialPort reader " + device.ttyDevice);
        // Plain copies suffice, because this thread is the one that closes both descriptors, after
        // the loop.
        const int descriptor = fd.load();
        const int cancel = cancelFd;
        bool reading = true;
        bool polling = !noModemLines.load();
        // Local copies, because the shared values change only when the main thread gets to them;
        // comparing with those could queue the same change several times.
        bool seenCTS = cts.load(), seenDSR = dsr.load(), seenDCD = dcd.load();
        int lastPollError = 0;
        auto nextPoll = Clock::now();
        std::vector<uint8_t> buffer(kReadChunk);

        for (;;) {
            int timeout = -1;
            if (polling) {
                // Rounded up: with 0.4 ms left, rounding down would give a time-out of 0 and spin
                // until the poll is due.
                auto wait = std::chrono::ceil<std::chrono::milliseconds>(nextPoll - Clock::now()).count();
                // An overdue poll gives a negative wait, which poll() would take as "forever",
                // hence the floor of 0.
                timeout = static_cast<int>(std::max<decltype(wait)>(0, wait));
            }
            // poll() skips an entry with descriptor -1. After reading has stopped, a hung-up
            // device would otherwise wake the loop at once, over and over, while it still serves
            // modem lines and the cancel event.
            pollfd fds[2] = {{cancel, POLLIN, 0}, {reading ? descriptor : -1, POLLIN, 0}};
            int r = ::poll(fds, 2, timeout);
            // Keeps a lasting poll failure from using a whole processor. EINTR needs no pause.
            if (r < 0 && errno != EINTR) std::this_thread::sleep_for(kModemPollInterval);
            // Checked before the device, so no more data is read once closing has been seen.
            if (cancelled.load() || (fds[0].revents & POLLIN)) break;
            // Hang-up and error events go through a read as well, since the read yields the end of
            // file or errno that tells what happened.
            if (reading && (fds[1].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)))
                reading = readChunk(port, descriptor, buffer);
            if (polling && Clock::now() >= nextPoll) {
                polling = pollModemLines(port, descriptor, seenCTS, seenDSR, seenDCD, lastPollError);
                // Stepping from the due time keeps the 10 ms grid. After a long delay the missed
                // polls are skipped: due at 100 and now at 125, the step gives 110, which is past,
                // so the next is at 135.
                nextPoll += kModemPollInterval;
                if (nextPoll < Clock::now()) nextPoll = Clock::now() + kModemPollInterval;
            }
        }
        // Reached only after a cancel. The close runs here because this thread is the one certain
        // to have stopped reading.
        secondStageOfClose(port, descriptor);
    }

    // False when reading must stop.
    bool readChunk(const TamSerialPortPtr& port, int descriptor, std::vector<uint8_t>& buffer) {
        ssize_t n = ::read(descriptor, buffer.data(), buffer.size());
        if (n > 0) {
            // Each delivery gets its own copy, as the buffer is filled again while earlier chunks
            // may still wait in the main thread's queue.
            std::vector<uint8_t> chunk(buffer.begin(), buffer.begin() + n);
            deliverOnMain(
                [port, chunk = std::move(chunk)] {
                    if (auto d = port->delegate()) d->serialPortDidReceiveData(port, chunk);
                },
                false);
            return true;
        }
        // No data after all, or a signal came first: keep reading and let poll() decide when.
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) return true;
        // A read of 0 bytes sets no errno, so end of file is given ENXIO.
        int err = n == 0 ? ENXIO : errno;
        if (n == 0 || meansDeviceGone(err)) {
            deviceGone(port, err);
        } else {
            // Unexpected: reported once; the port stays open for sending.
            report(port, err, false);
        }
        return false;
    }

    // False when polling must stop.
    bool pollModemLines(const TamSerialPortPtr& port, int descriptor, bool& seenCTS, bool& seenDSR, bool& seenDCD,
                        int& lastError) {
        int bits = 0;
        if (int err = activeModemDriver->getModemLines(descriptor, bits)) {
            if (meansNoModemLines(err)) {
                for (int e : noteNoModemLines(err)) report(port, e, false);
                // Ends only the polling; reading and sending go on without modem lines.
                return false;
            }
            if (meansDeviceGone(err)) {
                deviceGone(port, err);
                return false;
            }
            // Other failures are reported once each time they start.
            if (err != lastError) report(port, err, false);
            // Remembering the code silences repeats, which could otherwise come a hundred times a
            // second.
            lastError = err;
            return true;
        }
        // Success rearms the report: the same error twice, a success and the error again make two
        // reports.
        lastError = 0;
        bool c = bits & TamModemLineCTS, d = bits & TamModemLineDSR, k = bits & TamModemLineDCD;
        if (c != seenCTS || d != seenDSR || k != seenDCD) {
            seenCTS = c;
            seenDSR = d;
            seenDCD = k;
            // All three lines travel in one task, so code on the main thread never sees only part
            // of a change.
            deliverOnMain(
                [port, c, d, k] {
                    State& s = *port->state_;
                    s.cts.store(c);
                    s.dsr.store(d);
                    s.dcd.store(k);
                },
                false);
        }
        return true;
    }

    void deviceGone(const TamSerialPortPtr& port, int err) {
        // Only looked at here; cleanupAfterSystemRemoval() sets it. If another path handled the
        // removal first, this error is dropped too.
        if (removalHandled.load()) return;
        // Waits, so the delegate hears the error before the removal. The cleanup then does the
        // first stage of the close, and the reader loop ends on its next pass.
        report(port, err, true);
        port->cleanupAfterSystemRemoval();
    }

    void secondStageOfClose(const TamSerialPortPtr& port, int descriptor) {
        int closeError = 0;
        {
            // Waits for senders and setters to let go; they see `cancelled`
            // and do not come back.
            std::unique_lock io(ioMutex);
            // Without flow control the drain below cannot hang on a held line.
            zel::serial::clearFlowControl(descriptor);
            zel::serial::restoreAttributes(descriptor, originalPortAttributes, true);
            ::ioctl(descriptor, TIOCNXCL);
            // Closing also drops the flock taken in open(). The errno is saved before another call
            // can change it.
            if (::close(descriptor) != 0) closeError = errno;
        }
        {
            // Both descriptors are retired under lifecycleMutex, so beginCloseLocked() cannot
            // write to a number that is already closed or reused.
            std::lock_guard life(lifecycleMutex);
            // Linux releases the descriptor even when close reports an error.
            fd.store(0);
            ::close(cancelFd);
            cancelFd = -1;
        }
        if (closeError) report(port, closeError, false);
        // No lock is held during this wait, because the delegate may call open() or close().
        // `closing` is still true then, so an open() from the callback is noted and carried out
        // afterwards.
        deliverOnMain(
            [port] {
                if (auto d = port->delegate()) d->serialPortWasClosed(port);
            },
            true);
        bool reopen;
        {
            // The flag and the request change together under the lock: an open() coming earlier is
            // picked up here, a later one finds closing false and opens by itself.
            std::lock_guard life(lifecycleMutex);
            closing = false;
            reopen = std::exchange(reopenAfterClose, false);
        }
        // Several threads may be waiting, in waitUntilClosed() and in changeFlowControl().
        closedCondition.notify_all();
        // The captured port keeps the object alive after this thread ends, until open() has run.
        if (reopen && !zel::serial::processExiting()) zel::runOnMain([port] { port->open(); });
    }
};

// ---- Identity ----

TamSerialPortPtr TamSerialPort::serialPortWithDevice(const TamSerialDeviceInfo& device) {
    if (device.calloutDevice.empty()) return nullptr;
    Identity& ids = identity();
    // Held from the lookup to the insertion, so two threads asking for the same path get the same
    // object.
    std::lock_guard lock(ids.mutex);
    auto it = ids.ports.find(device.calloutDevice);
    if (it != ids.ports.end())
        if (auto live = it->second.lock()) return live;
    // make_shared needs a public constructor; the private Token type keeps others from calling it.
    auto port = std::make_shared<TamSerialPort>(Token{}, device);
    ids.ports[device.calloutDevice] = port;
    return port;
}

TamSerialPortPtr TamSerialPort::serialPortWithPath(const std::string& path) {
    if (path.empty()) return nullptr;
    if (auto device = TamInstalledSerialDeviceRegistry()->deviceWithPath(path)) return serialPortWithDevice(*device);
    // livePorts() returns strong references and has released the registry mutex by then, so
    // serialPortWithDevice() below can lock it.
    for (const auto& port : livePorts())
        if (port->device().calloutDevice == path || port->device().dialinDevice == path) return port;
    struct stat st;
    if (::stat(path.c_str(), &st) != 0 || !S_ISCHR(st.st_mode)) return nullptr;
    // Such a device has one node only, which serves as call-out and dial-in path alike.
    return serialPortWithDevice({path, path, nameFromPath(path), ""});
}

std::vector<TamSerialPortPtr> TamSerialPort::livePorts() {
    Identity& ids = identity();
    std::lock_guard lock(ids.mutex);
    std::vector<TamSerialPortPtr> live;
    for (const auto& [path, weak] : ids.ports)
        if (auto port = weak.lock()) live.push_back(port);
    return live;
}

TamSerialPort::TamSerialPort(Token, const TamSerialDeviceInfo& device)
    : state_(std::make_unique<State>(this, device)) {
    TamDeviceNameDefaults defaults = TamDefaultsForDeviceName(device.ttyDevice);
    state_->baudRate.store(defaults.baudRate);
    // An absent value leaves the setting off; a present one may be true or false.
    if (defaults.usesRTSCTSFlowControl) state_->rtsCts.store(*defaults.usesRTSCTSFlowControl);
}

TamSerialPort::~TamSerialPort() {
    {
        Identity& ids = identity();
        std::lock_guard lock(ids.mutex);
        auto it = ids.ports.find(path());
        // A new object for the same path may already have taken the entry.
        if (it != ids.ports.end() && it->second.expired()) ids.ports.erase(it);
    }
    // An open port keeps itself alive through its reader, so the reader has
    // finished (or is this very thread, ending).
    if (state_->reader.joinable()) {
        // A thread cannot join itself. This case arises when the reader's own reference was the
        // last one.
        if (state_->reader.get_id() == std::this_thread::get_id()) state_->reader.detach();
        else state_->reader.join();
    }
}

const std::string& TamSerialPort::path() const { return state_->device.calloutDevice; }
const std::string& TamSerialPort::name() const { return state_->device.ttyDevice; }
const TamSerialDeviceInfo& TamSerialPort::device() const { return state_->device; }
// Still nonzero while a close is under way, so isOpen() can be true although sendData() already
// refuses.
int TamSerialPort::fileDescriptor() const { return state_->fd.load(); }

size_t TamSerialPortHash::operator()(const TamSerialPortPtr& port) const {
    // Hashing by path fits the equality of ports; a null pointer hashes to 0 and is not
    // dereferenced.
    return port ? std::hash<std::string>()(port->path()) : 0;
}

// ---- Open, close, send ----

void TamSerialPort::open() {
    State& s = *state_;
    auto self = shared_from_this();
    std::vector<std::pair<int, std::string>> errors;
    bool onMain = zel::isMainThread();
    {
        // Held through the whole set-up, so close() cannot step in between storing the descriptor
        // and starting the reader.
        std::lock_guard life(s.lifecycleMutex);
        if (s.closing) {
            s.reopenAfterClose = true;
            return;
        }
        if (s.fd.load() != 0) return;
        // Assigning a new thread to a joinable std::thread would end the program, so the previous
        // reader is collected first.
        if (s.reader.joinable()) {
            if (s.reader.get_id() == std::this_thread::get_id()) s.reader.detach();
            else s.reader.join();  // past its last wait for the main thread
        }

        // Non-blocking keeps the open from waiting for a carrier and makes later reads and writes
        // answer EAGAIN instead of hanging. O_NOCTTY keeps the device from becoming the
        // controlling terminal.
        int fd = ::open(path().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (fd == 0) {
            // 0 means closed here; keep the device on another number.
            int moved = ::fcntl(0, F_DUPFD_CLOEXEC, 1);
            ::close(0);
            fd = moved;
        }
        int err = fd < 0 ? errno : 0;
        std::string text;
        // flock holds against every other opener, root included (root
        // passes TIOCEXCL); TIOCEXCL keeps out those who do not flock.
        if (!err && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            // A lock held elsewhere is shown as EBUSY, the usual answer for a device in use.
            err = errno == EWOULDBLOCK ? EBUSY : errno;
            if (err == EBUSY) text = "Device or resource busy: the port is already open in another program";
        }
        // Undone with TIOCNXCL in the second stage of the close.
        if (!err) ::ioctl(fd, TIOCEXCL);
        zel::serial::SavedAttributes original;
        // Has to come before any setting is applied, since the close restores these attributes.
        if (!err) err = zel::serial::readAttributes(fd, original);
        int cancel = -1;
        if (!err && (cancel = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) < 0) err = errno;
        // The eventfd is the last thing acquired, so only the device can need closing. State has
        // not been touched yet, and the port simply remains closed.
        if (err) {
            if (fd >= 0) ::close(fd);
            errors.emplace_back(err, text);
        } else {
            // Exclusive, so setters and senders find either the old state or the complete new one.
            std::unique_lock io(s.ioMutex);
            s.originalPortAttributes = original;
            s.cancelFd = cancel;
            s.activeModemDriver = s.modemDriver ? s.modemDriver : TamSystemModemLineDriver();
            s.cancelled.store(false);
            s.noModemLines.store(false);
            s.modemLinesErrorReported.store(false);
            s.gatingUnsupportedReported.store(false);
            s.removalHandled.store(false);
            s.fd.store(fd);
            // Failures from here on are reported but do not undo the open.
            if (int e = zel::serial::applyLineSettings(fd, s.lineSettings())) errors.emplace_back(e, "");
            int e = s.writeModemLines(fd);
            if (meansNoModemLines(e)) {
                for (int m : s.noteNoModemLines(e)) errors.emplace_back(m, "");
            } else if (e) {
                errors.emplace_back(e, "");
            }
        }
        if (s.fd.load() != 0) {
            // Off the main thread the errors are queued, and must go ahead of
            // the opened callback; on it they are delivered at once below.
            if (!onMain) {
                for (auto& [code, message] : errors) s.report(self, code, false, message);
                errors.clear();
            }
            // Queued even on the main thread, so the delegate is called only after open() has
            // returned.
            zel::runOnMain([self] {
                if (auto d = self->delegate()) d->serialPortWasOpened(self);
            });
            // The thread's reference keeps an open port alive with no outside owner, until its
            // close is complete.
            s.reader = std::thread([self] { self->state_->readerMain(self); });
        }
    }
    // Outside the lock, because on the main thread the delegate runs right here and may call
    // close().
    for (auto& [code, message] : errors) s.report(self, code, false, message);
}

bool TamSerialPort::close() {
    State& s = *state_;
    std::lock_guard life(s.lifecycleMutex);
    // Cleared first, so a close() during a closing phase still cancels the reopen, although
    // beginCloseLocked() then does nothing.
    s.reopenAfterClose = false;
    s.beginCloseLocked();
    return true;
}

bool TamSerialPort::waitUntilClosed(std::chrono::milliseconds timeout) {
    State& s = *state_;
    std::unique_lock life(s.lifecycleMutex);
    // Starts no close itself: an open port that is not closing gives true at once.
    return s.closedCondition.wait_for(life, timeout, [&] { return !s.closing; });
}

bool TamSerialPort::sendData(std::span<const uint8_t> data) {
    State& s = *state_;
    // Comes before the test for empty data, so empty data on a closed port gives false.
    if (!isOpen()) return false;
    if (data.empty()) return true;
    auto self = shared_from_this();
    int failure = 0;
    {
        // Held for the whole send. A close waits for it, which stays short because both waits
        // below end on `cancelled`.
        std::shared_lock io(s.ioMutex, std::defer_lock);
        if (!s.lockForUse(io)) return false;
        const int fd = s.fd.load();
        std::vector<uint8_t> remaining(data.begin(), data.end());
        size_t sent = 0;
        while (sent < remaining.size()) {
            size_t piece = remaining.size() - sent;
            if (s.gatingWanted()) {
                int r = s.waitForOutputLines(self, fd);
                // A close is no error: nothing is reported, and bytes already written are not
                // taken back.
                if (r == kCancelled) return false;
                if (r != 0) {
                    failure = r;
                    break;
                }
                // The lines are checked before each piece: 200 gated bytes go as at most 64, 64,
                // 64 and 8. Without modem lines there is nothing to check and the rest goes in one
                // write.
                if (!s.noModemLines.load()) piece = std::min(piece, kGatedPiece);
            }
            ssize_t n = ::write(fd, remaining.data() + sent, piece);
            if (n < 0) {
                if (errno == EINTR) continue;
                if (errno == EAGAIN) {
                    if (!s.waitWritable(fd)) return false;
                    continue;
                }
                failure = errno;
                break;
            }
            // The driver may take only part of a piece; the loop continues behind what it
            // accepted.
            sent += static_cast<size_t>(n);
        }
    }
    if (failure) {
        // Reported after ioMutex is released, since the delegate may run at once and use the port.
        s.report(self, failure, false);
        return false;
    }
    return true;
}

void TamSerialPort::cleanupAfterSystemRemoval() {
    State& s = *state_;
    // The first caller wins, so several paths noticing the same loss lead to one notice.
    if (s.removalHandled.exchange(true)) return;
    auto self = shared_from_this();
    deliverOnMain(
        [self] {
            if (auto d = self->delegate()) d->serialPortWasRemovedFromSystem(self);
        },
        true);
    // Begins after the delegate has returned, so serialPortWasClosed from this close follows the
    // removal notice.
    close();
}

void TamSerialPort::deviceAppeared() { state_->removalHandled.store(false); }

// ---- Delegate and properties ----

std::shared_ptr<TamSerialPortDelegate> TamSerialPort::delegate() const {
    std::lock_guard lock(state_->delegateMutex);
    // Returns a copy, so callbacks run without the mutex and the delegate survives being replaced
    // during its own call.
    return state_->delegate;
}

void TamSerialPort::setDelegate(std::shared_ptr<TamSerialPortDelegate> delegate) {
    std::lock_guard lock(state_->delegateMutex);
    state_->delegate = std::move(delegate);
}

uint32_t TamSerialPort::baudRate() const { return state_->baudRate.load(); }
void TamSerialPort::setBaudRate(uint32_t rate) {
    // Stored first: on a closed port applyIfOpen() does nothing and the next open() uses the
    // value.
    state_->baudRate.store(rate);
    state_->applyIfOpen();
}

bool TamSerialPort::allowsNonStandardBaudRates() const { return state_->allowsNonStandardBaudRates.load(); }
void TamSerialPort::setAllowsNonStandardBaudRates(bool allows) {
    state_->allowsNonStandardBaudRates.store(allows);
    state_->applyIfOpen();
}

unsigned TamSerialPort::numberOfStopBits() const { return state_->numberOfStopBits.load(); }
void TamSerialPort::setNumberOfStopBits(unsigned bits) {
    state_->numberOfStopBits.store(bits);
    state_->applyIfOpen();
}

unsigned TamSerialPort::parity() const { return state_->parity.load(); }
void TamSerialPort::setParity(unsigned parity) {
    // Being unsigned, a negative argument arrives as a huge number and is also stored as none.
    state_->parity.store(parity >= 3 ? TamSerialPortParityNone : parity);
    state_->applyIfOpen();
}

bool TamSerialPort::shouldEchoReceivedData() const { return state_->shouldEchoReceivedData.load(); }
void TamSerialPort::setShouldEchoReceivedData(bool echo) {
    state_->shouldEchoReceivedData.store(echo);
    state_->applyIfOpen();
}

bool TamSerialPort::usesRTSCTSFlowControl() const { return state_->rtsCts.load(); }
void TamSerialPort::setUsesRTSCTSFlowControl(bool uses) { state_->changeFlowControl(state_->rtsCts, uses); }
bool TamSerialPort::usesDTRDSRFlowControl() const { return state_->dtrDsr.load(); }
void TamSerialPort::setUsesDTRDSRFlowControl(bool uses) { state_->changeFlowControl(state_->dtrDsr, uses); }
bool TamSerialPort::usesDCDOutputFlowControl() const { return state_->dcdOutput.load(); }
void TamSerialPort::setUsesDCDOutputFlowControl(bool uses) { state_->changeFlowControl(state_->dcdOutput, uses); }

bool TamSerialPort::RTS() const { return state_->rts.load(); }
void TamSerialPort::setRTS(bool on) {
    // Kept while closed and written by the next open(), together with DTR.
    state_->rts.store(on);
    state_->writeModemLinesIfOpen();
}
bool TamSerialPort::DTR() const { return state_->dtr.load(); }
void TamSerialPort::setDTR(bool on) {
    state_->dtr.store(on);
    state_->writeModemLinesIfOpen();
}
// These three keep their last polled value after a close.
bool TamSerialPort::CTS() const { return state_->cts.load(); }
bool TamSerialPort::DSR() const { return state_->dsr.load(); }
bool TamSerialPort::DCD() const { return state_->dcd.load(); }

// Each flag is separate, so reading several during a change can give a mix of old and new values.
bool TamSerialPort::shouldEchoKeyboardData() const { return state_->shouldEchoKeyboardData.load(); }
void TamSerialPort::setShouldEchoKeyboardData(bool on) { state_->shouldEchoKeyboardData.store(on); }
bool TamSerialPort::showCtrlCharacters() const { return state_->showCtrlCharacters.load(); }
void TamSerialPort::setShowCtrlCharacters(bool on) { state_->showCtrlCharacters.store(on); }
bool TamSerialPort::ignoreCRLF() const { return state_->ignoreCRLF.load(); }
void TamSerialPort::setIgnoreCRLF(bool on) { state_->ignoreCRLF.store(on); }
bool TamSerialPort::makeLFCR() const { return state_->makeLFCR.load(); }
void TamSerialPort::setMakeLFCR(bool on) { state_->makeLFCR.store(on); }
bool TamSerialPort::dumpPrinter() const { return state_->dumpPrinter.load(); }
void TamSerialPort::setDumpPrinter(bool on) { state_->dumpPrinter.store(on); }

std::string TamSerialPort::fontColor() const {
    std::lock_guard lock(state_->textMutex);
    // The copy is made under the lock, so a concurrent setter cannot change the text while it is
    // read.
    return state_->fontColor;
}
void TamSerialPort::setFontColor(const std::string& color) {
    std::lock_guard lock(state_->textMutex);
    state_->fontColor = color;
}
std::string TamSerialPort::backgroundColor() const {
    std::lock_guard lock(state_->textMutex);
    return state_->backgroundColor;
}
void TamSerialPort::setBackgroundColor(const std::string& color) {
    std::lock_guard lock(state_->textMutex);
    state_->backgroundColor = color;
}
std::string TamSerialPort::terminalEmulation() const {
    std::lock_guard lock(state_->textMutex);
    return state_->terminalEmulation;
}
void TamSerialPort::setTerminalEmulation(const std::string& emulation) {
    std::lock_guard lock(state_->textMutex);
    state_->terminalEmulation = emulation;
}

void TamSerialPort::setModemLineDriver(std::shared_ptr<TamModemLineDriver> driver) {
    // open() reads modemDriver under the same mutex. Null selects the system driver.
    std::lock_guard life(state_->lifecycleMutex);
    state_->modemDriver = std::move(driver);
}
