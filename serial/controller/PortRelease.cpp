// SPDX-License-Identifier: GPL-3.0-or-later
// Giving the port to another program and taking it back.
#include "serial/controller/ZelTerminalController.h"

#include "platform/Log.h"
#include "platform/MainThread.h"
#include "platform/Translate.h"
#include "serial/device/PortHolders.h"
#include "serial/device/TamSerialPort.h"

#include <sys/stat.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <utility>

namespace {

// Lends the open port to another program and gets it back, as a small state machine in handOver_:
// None, Releasing, Released, Taking. releasePort closes the port and releaseCompleted marks it
// free; takePort opens it again, on request or, with autoTake_ on, when the looks find it free
// after use. Callers who ask while a step is under way wait in a list for its end. Each change of
// state goes through setHandOver, whose number makes looks scheduled earlier stale.
constexpr auto kLookPause = std::chrono::seconds(1);
constexpr const char* kReleasedText = QT_TRANSLATE_NOOP("ZelTerminalController", "Freigegeben – wartet");
constexpr const char* kNothingOpen = QT_TRANSLATE_NOOP("ZelTerminalController", "Kein Anschluss ist geöffnet.");
constexpr const char* kNotReleased = QT_TRANSLATE_NOOP("ZelTerminalController", "Der Anschluss ist nicht freigegeben.");
std::string said(const char* text) { return zel::translate("ZelTerminalController", text); }

// The device itself, whatever name it goes by (a link of /dev/serial/by-id).
std::string realPath(const std::string& path) {
    char resolved[PATH_MAX];
    // A path that can't be resolved, such as that of an unplugged device, is compared as it
    // stands.
    return ::realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}

bool isCharacterDevice(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISCHR(st.st_mode);
}

}  // namespace

bool ZelTerminalController::namesSelectedPort(const std::string& port) const {
    if (!serialPort_) return false;
    // An empty name means the selected port, whichever it is.
    if (port.empty() || port == serialPort_->path() || port == serialPort_->name()) return true;
    // Only absolute paths are resolved; a plain port name must not be taken for a file in the
    // working directory. A link under /dev/serial/by-id matches when it leads to the same device
    // as the port's path.
    return port.starts_with('/') && realPath(port) == realPath(serialPort_->path());
}

void ZelTerminalController::setHandOver(HandOver next) {
    handOver_ = next;
    // Counted even when the state returns to an earlier one, so a look from the first release
    // can't act on the second.
    ++handOverNumber_;
}

void ZelTerminalController::finishHandOvers(std::vector<HandOverDone>& waiters, bool ok, const std::string& message) {
    // A waiter may ask again: it finds the list empty.
    std::vector<HandOverDone> told = std::exchange(waiters, {});
    for (HandOverDone& done : told)
        if (done) done(ok, message);
}

void ZelTerminalController::endHandOver(const std::string& message) {
    if (handOver_ == HandOver::None) return;
    // The state changes before the waiters hear of it, so one that asks again at once is answered
    // by the new state.
    setHandOver(HandOver::None);
    finishHandOvers(releaseWaiters_, false, message);
    finishHandOvers(takeWaiters_, false, message);
}

void ZelTerminalController::releasePort(HandOverDone done) {
    switch (handOver_) {
    case HandOver::Released:
        // Free already: a repeated release succeeds without closing anything.
        if (done) done(true, {});
        return;
    case HandOver::Releasing: releaseWaiters_.push_back(std::move(done)); return;
    case HandOver::Taking:
        // Its open is on its way: letting go now would race it.
        if (done) done(false, zel::translate("ZelTerminalController", "Der Anschluss wird gerade übernommen."));
        return;
    case HandOver::None: break;
    }
    // Only a connection that is really open can be given away; a port merely selected is refused.
    if (!serialPort_ || connectedPort_ != serialPort_ || !serialPort_->isOpen()) {
        if (done) done(false, said(kNothingOpen));
        return;
    }
    zel::logLine("Release: Giving " + serialPort_->path() + " to other programs.");
    // State and waiter are in place before close(), so the completion finds both, however soon it
    // comes.
    setHandOver(HandOver::Releasing);
    releaseWaiters_.push_back(std::move(done));
    ++resetNumber_;  // a reset running would touch the lines of someone else's connection
    resetRunning_ = false;
    serialPort_->close();
}

void ZelTerminalController::releaseCompleted() {
    setHandOver(HandOver::Released);
    watch_.reset();
    controls().setStatusText(said(kReleasedText));
    setButtonTitle(zel::translate("ZelTerminalController", "Übernehmen"));
    zel::logLine("Release: " + serialPort_->path() + " is free.");
    finishHandOvers(releaseWaiters_, true, {});
    // A waiter told just above may already have called takePort. The look scheduled here then
    // finds a state other than Released and does nothing.
    if (autoTake_) watchReleasedPortLater();
}

void ZelTerminalController::takePort(HandOverDone done) {
    switch (handOver_) {
    case HandOver::Released: break;
    case HandOver::Taking: takeWaiters_.push_back(std::move(done)); return;
    case HandOver::Releasing:
        if (done) done(false, zel::translate("ZelTerminalController", "Der Anschluss wird gerade freigegeben."));
        return;
    case HandOver::None:
        // Open already: nothing to take back.
        if (done) {
            // With no release to undo, the answer is whether the caller already has what it wants:
            // an open port is a success.
            const bool open = serialPort_ && connectedPort_ == serialPort_ && serialPort_->isOpen();
            done(open, open ? std::string() : said(kNotReleased));
        }
        return;
    }
    zel::logLine("Release: Taking " + serialPort_->path() + " back.");
    setHandOver(HandOver::Taking);
    // The automatic take passes no callback; finishHandOvers skips such empty entries.
    takeWaiters_.push_back(std::move(done));
    controls().setStatusText("");
    // The received data view keeps what came before the release.
    serialPort_->open();
}

void ZelTerminalController::setAutoTake(bool on) {
    if (autoTake_ == on) return;
    autoTake_ = on;
    // Switched on during a release, the watch starts here, since releaseCompleted has already
    // passed without starting it. Switching off needs no more than the flag, because the next look
    // sees it and schedules no other.
    if (on && handOver_ == HandOver::Released) {
        watch_.reset();
        watchReleasedPortLater();
    }
}

void ZelTerminalController::watchReleasedPortLater() {
    std::weak_ptr<ZelTerminalController> weak = weak_from_this();
    // The number is taken now, not when the look runs, so that a change within the pause shows as
    // a difference.
    zel::runOnMainAfter(kLookPause, [weak, number = handOverNumber_] {
        if (auto self = weak.lock()) self->lookAtReleasedPort(number);
    });
}

void ZelTerminalController::lookAtReleasedPort(uint64_t number) {
    // A take, a new release or another port since: this look is stale.
    if (number != handOverNumber_ || handOver_ != HandOver::Released || !autoTake_ || !serialPort_) return;
    const std::string& path = serialPort_->path();
    // A device node that is gone (a board that re-enumerates) counts as held.
    const bool held = !isCharacterDevice(path) || TamOtherPortHolder(path).has_value();
    // Read before look() takes in the new finding, so that the log line below appears when the
    // port first becomes held and not at each look.
    const bool heldBefore = watch_.seenHeld();
    if (watch_.look(held)) {
        zel::logLine("Release: " + path + " has been free for a second, taking it back.");
        takePort();
        return;
    }
    if (held && !heldBefore) zel::logLine("Release: " + path + " is in use by another program.");
    // Each look schedules the next one, so the watch ends by itself once a look returns early.
    watchReleasedPortLater();
}
