// SPDX-License-Identifier: GPL-3.0-or-later
#include "serial/transfer/TransferSession.h"

#include "platform/Log.h"
#include "platform/MainThread.h"
#include "platform/Platform.h"
#include "platform/Translate.h"
#include "serial/transfer/ZmodemSessionEnd.h"
#include "serial/transfer/ZmodemStart.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <utility>

namespace {

// Holds the one running transfer and everything the main thread knows about it in a single
// Session. StartTransfer numbers each transfer and gives it a listener whose calls are passed to
// the main thread, where a stale number is ignored. Progress goes through a mailbox that keeps
// only the newest state; the end goes to finish, which drops the transfer, wakes waiters and tells
// the observer last. ReceivedForTerminal filters the port's chunks and starts a receive, or asks
// first, when a ZMODEM sender shows up.
std::atomic<bool> running{false};
std::mutex endMutex;
std::condition_variable ended;

// Main thread only.
struct Session {
    // Null when no transfer runs; StartTransfer and ReceivedForTerminal go by this, not by the
    // atomic flag.
    std::unique_ptr<FileTransfer> transfer;
    uint64_t number = 0;  // of the transfer running or last run
    std::shared_ptr<TransferObserver> observer;
    std::string autoFolder;
    ZmodemStart detector;
    // The far end's "OO" still expected after its ZMODEM session.
    int overAndOutLeft = 0;
    // A far end's sender waits for the user's answer.
    bool asking = false;
};

constexpr const char* kZmodemQuestion =
    QT_TRANSLATE_NOOP("TransferSession", "Gegenstelle möchte Dateien senden (ZMODEM). Annehmen?");
constexpr const char* kZmodemAlways = QT_TRANSLATE_NOOP("TransferSession", "Immer für diesen Anschluss");
Session& session() {
    static Session s;
    return s;
}

// The newest progress waits here for the main thread; one post at a time.
struct ProgressMailbox {
    // Guards both fields below, which the reporting side and the main thread share.
    std::mutex mutex;
    TransferProgress latest;
    bool posted = false;
};

void finish(uint64_t number, const TransferResult& result) {
    Session& s = session();
    // A late end of an earlier transfer changes nothing.
    if (number != s.number || !s.transfer) return;
    // Must be read before the reset destroys the transfer that owns the counter.
    s.overAndOutLeft = s.transfer->overAndOutLeft().load();
    s.transfer.reset();
    {
        // Changed under the mutex, or a waiter that has just seen true could miss the notification
        // and sleep on to its limit.
        std::lock_guard lock(endMutex);
        running = false;
    }
    ended.notify_all();
    s.detector.reset();
    // Last, so that an observer starting the next transfer from here finds the session free.
    if (s.observer) s.observer->transferFinished(result);
}

void startAutoReceive(const TamSerialPortPtr& port) {
    Session& s = session();
    zel::logLine("ZMODEM sender noticed: receiving into " + s.autoFolder + ".");
    TransferRequest request;
    request.Protocol = TransferProtocol::Zmodem;
    request.Direction = TransferDirection::Receive;
    request.Folder = s.autoFolder;
    zel::serial::StartTransfer(port, request);
}

void answered(const TamSerialPortPtr& port, const zel::Answer& answer) {
    Session& s = session();
    // Cleared before any early return, or no later sender would be asked about again.
    s.asking = false;
    s.detector.reset();
    // Gone meanwhile, or taken by a transfer asked for: nothing to answer.
    if (!port || !port->isOpen() || s.transfer) return;
    // "Immer" keeps either answer for this port.
    if (answer.Checked) {
        // Yes skips the question from now on; No stops the search for senders on this port
        // altogether.
        if (answer.Yes)
            port->setZmodemWithoutAsking(true);
        else
            port->setZmodemAutoReceive(false);
    }
    if (answer.Yes) {
        startAutoReceive(port);
        return;
    }
    // The far end's sender ends as at a cancel of ours.
    zel::logLine("ZMODEM sender declined.");
    std::vector<uint8_t> sequence(kCancelCount, kCancelByte);
    sequence.insert(sequence.end(), kCancelCount, kBackspaceByte);
    port->queueData(sequence);
}

}  // namespace

namespace zel::serial {
bool TransferRunning() { return running.load(); }

bool StartTransfer(TamSerialPortPtr port, TransferRequest request) {
    Session& s = session();
    if (s.transfer) {
        zel::logLine("StartTransfer: A transfer runs already.");
        return false;
    }
    // Raised only for a transfer that really starts; calls still queued from the one before no
    // longer match.
    const uint64_t number = ++s.number;
    s.overAndOutLeft = 0;
    running = true;
    // Told before the request is moved into the transfer below.
    if (s.observer) s.observer->transferStarted(request);
    // Shared, because the listener and a queued main-thread call each need it and either may
    // outlive the other.
    auto mailbox = std::make_shared<ProgressMailbox>();
    FileTransfer::Listener listener;
    listener.progress = [mailbox, number](const TransferProgress& progress) {
        std::lock_guard lock(mailbox->mutex);
        mailbox->latest = progress;
        // A call already on its way will pick up this newer state: three reports before the main
        // thread gets to run cost one call, which shows the third.
        if (std::exchange(mailbox->posted, true)) return;
        zel::runOnMain([mailbox, number] {
            TransferProgress latest;
            {
                // Copying and clearing the flag under one lock means a report arriving afterwards
                // queues a new call. The lock is released before the observer runs, so a slow one
                // does not hold up the reporting side.
                std::lock_guard lock(mailbox->mutex);
                latest = mailbox->latest;
                mailbox->posted = false;
            }
            Session& now = session();
            if (now.number == number && now.transfer && now.observer) now.observer->transferProgressed(latest);
        });
    };
    listener.finished = [number](const TransferResult& result) {
        zel::runOnMain([number, result] { finish(number, result); });
    };
    s.transfer = std::make_unique<FileTransfer>(std::move(port), std::move(request), std::move(listener));
    return true;
}

void CancelTransfer() {
    // The session keeps the transfer until finish runs, so StartTransfer still refuses in the
    // meantime.
    if (auto& transfer = session().transfer) transfer->cancel();
}

void SetTransferObserver(std::shared_ptr<TransferObserver> observer) { session().observer = std::move(observer); }

void SetAutoReceiveFolder(const std::string& folder) { session().autoFolder = folder; }

std::string AutoReceiveFolder() { return session().autoFolder; }

// The result is a view into the caller's chunk and lives no longer than its buffer.
std::span<const uint8_t> ReceivedForTerminal(const TamSerialPortPtr& port, std::span<const uint8_t> chunk) {
    Session& s = session();
    if (s.transfer) {
        if (s.transfer->takesReceived()) return {};
        // The transfer has let go of the line but finish has not run yet, so the count still lives
        // in the transfer; it is written back for finish to carry over into the session.
        std::atomic<int>& left = s.transfer->overAndOutLeft();
        int expected = left.load();
        chunk = chunk.subspan(ZmodemOverAndOutPart(expected, chunk));
        left = expected;
    } else {
        chunk = chunk.subspan(ZmodemOverAndOutPart(s.overAndOutLeft, chunk));
    }
    // Bytes the detector does not see break the stream, so a half-matched start must not be
    // completed by later ones.
    if (!port || s.transfer || !port->zmodemAutoReceive() || s.autoFolder.empty()) {
        s.detector.reset();
        return chunk;
    }
    // The position is just past the start sequence within this chunk. It is smaller than the
    // sequence's length when the sequence began in an earlier chunk; the subtraction below would
    // then wrap, so no text is returned.
    const auto end = s.detector.feed(chunk);
    if (!end) return chunk;
    // What came before the header's start sequence is text.
    const auto text = chunk.first(*end >= kZmodemSenderStart.size() ? *end - kZmodemSenderStart.size() : 0);
    if (s.asking) return text;  // the sender asking again while we ask
    if (port->zmodemWithoutAsking()) {
        startAutoReceive(port);
        return text;
    }
    zel::logLine("ZMODEM sender noticed: asking whether to receive.");
    // Set before asking, so that an answer given at once can clear it again.
    s.asking = true;
    // The weak pointer keeps an open question from holding the port alive; answered gets null once
    // it is gone.
    zel::platform().ask(
        {zel::translate("TransferSession", "Dateien empfangen"), zel::translate("TransferSession", kZmodemQuestion),
         zel::translate("TransferSession", kZmodemAlways)},
        [weak = std::weak_ptr<TamSerialPort>(port)](const zel::Answer& answer) { answered(weak.lock(), answer); });
    return text;
}

// True at once when nothing runs, false when the limit passes first.
bool WaitForTransferEnd(std::chrono::milliseconds limit) {
    std::unique_lock lock(endMutex);
    return ended.wait_for(lock, limit, [] { return !running.load(); });
}
}  // namespace zel::serial
