// SPDX-License-Identifier: GPL-3.0-or-later
// A port's macros, run through the one sender as typed keys.
#include "serial/controller/ZelTerminalController.h"

#include "platform/Log.h"
#include "platform/MainThread.h"
#include "serial/controller/Macros.h"
#include "serial/controller/Paste.h"
#include "serial/controller/SerialConnection.h"
#include "serial/device/TamSerialPort.h"

namespace {
std::string quoted(const std::string& text) { return "„" + text + "“"; }
}  // namespace

bool ZelTerminalController::runMacro(size_t index) {
    if (macro_) {
        controls().setStatusText("Ein Makro läuft schon (Esc bricht es ab).");
        return false;
    }
    if (!serialPort_ || connectedPort_ != serialPort_ || !SerialConnection.connected()) {
        controls().setStatusText("Kein Anschluss ist geöffnet.");
        return false;
    }
    const TamTerminalSettings settings = serialPort_->terminalSettings();
    if (index >= settings.macros.size() || index >= zel::serial::kMostMacros || settings.macros[index].steps.empty()) {
        controls().setStatusText("Makro " + std::to_string(index + 1) + " ist leer.");
        return false;
    }
    const TamMacro& macro = settings.macros[index];
    const std::string name = macro.name.empty() ? "Makro " + std::to_string(index + 1) : macro.name;
    zel::serial::MacroSteps parsed = zel::serial::ParseMacroSteps(macro.steps);
    if (!parsed.ok()) {
        controls().setStatusText("Makro " + quoted(name) + ", Zeile " + std::to_string(parsed.errorLine) + ": " +
                                 parsed.error);
        return false;
    }
    if (!macroWatch_) macroWatch_ = std::make_shared<MacroWatch>();
    const uint64_t number = ++macroNumber_;
    macroName_ = name;
    std::weak_ptr<ZelTerminalController> weak = weak_from_this();
    auto watch = macroWatch_;
    macro_ = zel::serial::FileSender::forSteps(
        std::move(parsed.steps), zel::serial::TypeOrQueue,
        [watch](const std::string& text, bool begin) { return watch->seen(text, begin); },
        [weak, number](zel::serial::SendOutcome outcome, uint64_t) {
            zel::runOnMain([weak, number, outcome] {
                if (auto self = weak.lock()) self->macroEnded(number, outcome);
            });
        });
    zel::logLine("Macro: " + name + " started.");
    controls().setStatusText("Makro " + quoted(name) + " läuft (Esc bricht es ab).");
    if (macroListener_) macroListener_();
    return true;
}

void ZelTerminalController::macroEnded(uint64_t number, zel::serial::SendOutcome outcome) {
    if (number != macroNumber_ || !macro_) return;
    // Ended: destroying it does not wait.
    macro_.reset();
    using zel::serial::SendOutcome;
    const std::string name = quoted(macroName_);
    switch (outcome) {
    case SendOutcome::Done: controls().setStatusText("Makro " + name + " fertig."); break;
    case SendOutcome::Cancelled: controls().setStatusText("Makro " + name + " abgebrochen."); break;
    case SendOutcome::TimedOut:
        controls().setStatusText("Makro " + name + ": der erwartete Text kam nicht rechtzeitig.");
        break;
    default: controls().setStatusText("Makro " + name + ": keine Verbindung."); break;
    }
    zel::logLine("Macro: " + macroName_ + " ended.");
    if (macroListener_) macroListener_();
}

void ZelTerminalController::stopMacro() {
    if (macro_) macro_->cancel();
}
