// SPDX-License-Identifier: GPL-3.0-or-later
// "Board zurücksetzen": the selected port's reset sequence on DTR and RTS.
#include "serial/controller/ZelTerminalController.h"

#include "platform/Log.h"
#include "platform/MainThread.h"
#include "platform/Translate.h"
#include "serial/device/TamSerialPort.h"

#include <chrono>

using zel::lines::ResetStep;

// Checks the port, parses its configured reset text and plays the steps on DTR and RTS. Line
// changes run straight through, while a wait returns and resumes later on the main thread, so
// nothing blocks. The sequence number ties each delayed continuation to the reset that scheduled
// it.
bool ZelTerminalController::resetBoard() {
    if (!serialPort_ || connectedPort_ != serialPort_ || !serialPort_->isOpen()) {
        controls().setStatusText(zel::translate("ZelTerminalController", "Kein Anschluss ist geöffnet."));
        return false;
    }
    const TamTerminalSettings settings = serialPort_->terminalSettings();
    const auto choice = static_cast<zel::lines::ResetChoice>(settings.resetChoice);
    const std::string text = zel::lines::ResetSequenceText(choice, settings.customReset);
    auto steps = zel::lines::ParseResetSequence(text);
    // Tested before any member changes, so an unreadable text leaves a sequence still in progress
    // untouched.
    if (!steps) {
        controls().setStatusText(
            zel::fillIn(zel::translate("ZelTerminalController",
                                       "„%1“ ist keine Folge zum Zurücksetzen (etwa „DTR=0 RTS=1 wait 100 RTS=0“)."),
                        {text}));
        return false;
    }
    zel::logLine("Board reset: " + serialPort_->path() + ": " + text);
    resetSteps_ = std::move(*steps);
    resetRunning_ = true;
    // The new number makes continuations of an earlier reset return early; they would otherwise
    // index into the replaced steps.
    runResetSteps(0, ++resetNumber_);
    return true;
}

void ZelTerminalController::runResetSteps(size_t from, uint64_t number) {
    // A newer reset, a release, a close or another port ended this one.
    if (number != resetNumber_ || !serialPort_ || connectedPort_ != serialPort_) return;
    for (size_t i = from; i < resetSteps_.size(); ++i) {
        const ResetStep& step = resetSteps_[i];
        switch (step.kind) {
        case ResetStep::Kind::Dtr: serialPort_->setDTR(step.value != 0); break;
        case ResetStep::Kind::Rts: serialPort_->setRTS(step.value != 0); break;
        case ResetStep::Kind::Wait: {
            std::weak_ptr<ZelTerminalController> weak = weak_from_this();
            // For DTR, RTS, wait 100, RTS, the wait at index 2 resumes at index 3 after 100 ms.
            // The weak pointer lets the controller be destroyed meanwhile.
            zel::runOnMainAfter(std::chrono::milliseconds(step.value), [weak, next = i + 1, number] {
                if (auto self = weak.lock()) self->runResetSteps(next, number);
            });
            return;
        }
        }
    }
    resetRunning_ = false;
}
