// SPDX-License-Identifier: GPL-3.0-or-later
// A port's macros, run through the one sender as typed keys.
#include "serial/controller/ZelTerminalController.h"

#include "platform/Log.h"
#include "platform/MainThread.h"
#include "platform/Translate.h"
#include "serial/controller/Macros.h"
#include "serial/controller/Paste.h"
#include "serial/controller/SerialConnection.h"
#include "serial/device/TamSerialPort.h"

namespace {

// Runs a port's stored macro in the background and reports on it in the status line. runMacro
// checks that nothing else is running and that the selected port is connected, parses the macro's
// text, and hands the steps to a FileSender kept in macro_. While macro_ is set, a macro counts as
// running. The sender's end callback hops to the main thread and reaches macroEnded, which clears
// macro_ and shows the outcome. A run number ties each callback to its own run.
std::string said(const char* text) { return zel::translate("ZelTerminalController", text); }

// How a macro ended, in the status line.
struct MacroEnd {
    zel::serial::SendOutcome outcome;
    const char* text;
};
// QT_TRANSLATE_NOOP only marks the texts for translation; macroEnded translates the chosen one and
// puts in the macro's name.
constexpr MacroEnd kMacroEnds[] = {
    {zel::serial::SendOutcome::Done, QT_TRANSLATE_NOOP("ZelTerminalController", "Makro „%1“ fertig.")},
    {zel::serial::SendOutcome::Cancelled, QT_TRANSLATE_NOOP("ZelTerminalController", "Makro „%1“ abgebrochen.")},
    {zel::serial::SendOutcome::TimedOut,
     QT_TRANSLATE_NOOP("ZelTerminalController", "Makro „%1“: der erwartete Text kam nicht rechtzeitig.")},
};
constexpr const char* kMacroLost = QT_TRANSLATE_NOOP("ZelTerminalController", "Makro „%1“: keine Verbindung.");

}  // namespace

bool ZelTerminalController::runMacro(size_t index) {
    // Also true for a sender that is done but whose macroEnded is still waiting for its turn on
    // the main thread.
    if (macro_) {
        controls().setStatusText(
            said(QT_TRANSLATE_NOOP("ZelTerminalController", "Ein Makro läuft schon (Esc bricht es ab).")));
        return false;
    }
    if (!serialPort_ || connectedPort_ != serialPort_ || !SerialConnection.connected()) {
        controls().setStatusText(said(QT_TRANSLATE_NOOP("ZelTerminalController", "Kein Anschluss ist geöffnet.")));
        return false;
    }
    const std::vector<TamMacro> macros = serialPort_->macros();
    // The index counts from 0, the number shown to the user from 1: index 2 is reported as macro
    // 3.
    if (index >= macros.size() || index >= zel::serial::kMostMacros || macros[index].steps.empty()) {
        controls().setStatusText(zel::fillIn(said(QT_TRANSLATE_NOOP("ZelTerminalController", "Makro %1 ist leer.")),
                                             {std::to_string(index + 1)}));
        return false;
    }
    const TamMacro& macro = macros[index];
    const std::string name =
        macro.name.empty()
            ? zel::fillIn(said(QT_TRANSLATE_NOOP("ZelTerminalController", "Makro %1")), {std::to_string(index + 1)})
            : macro.name;
    // The whole text is parsed before anything is sent, so a mistake in the last line stops the
    // macro before its first step.
    zel::serial::MacroSteps parsed = zel::serial::ParseMacroSteps(macro.steps);
    if (!parsed.ok()) {
        controls().setStatusText(
            zel::fillIn(said(QT_TRANSLATE_NOOP("ZelTerminalController", "Makro „%1“, Zeile %2: %3")),
                        {name, std::to_string(parsed.errorLine), parsed.error}));
        return false;
    }
    if (!macroWatch_) macroWatch_ = std::make_shared<MacroWatch>();
    const uint64_t number = ++macroNumber_;
    macroName_ = name;
    std::weak_ptr<ZelTerminalController> weak = weak_from_this();
    // The callback holds the watch by shared pointer, because the sender may still ask it from its
    // own thread when the controller is gone.
    auto watch = macroWatch_;
    macro_ = zel::serial::FileSender::forSteps(
        std::move(parsed.steps), zel::serial::TypeOrQueue,
        [watch](const std::string& text, bool begin) { return watch->seen(text, begin); },
        [weak, number](zel::serial::SendOutcome outcome, uint64_t) {
            // Only the weak pointer and the number travel along, so a late end neither keeps the
            // controller alive nor touches a destroyed one.
            zel::runOnMain([weak, number, outcome] {
                if (auto self = weak.lock()) self->macroEnded(number, outcome);
            });
        });
    zel::logLine("Macro: " + name + " started.");
    controls().setStatusText(
        zel::fillIn(said(QT_TRANSLATE_NOOP("ZelTerminalController", "Makro „%1“ läuft (Esc bricht es ab).")), {name}));
    if (macroListener_) macroListener_();
    return true;
}

void ZelTerminalController::macroEnded(uint64_t number, zel::serial::SendOutcome outcome) {
    // An end queued by an earlier run carries a smaller number and must not clear the macro
    // running now.
    if (number != macroNumber_ || !macro_) return;
    // Ended: destroying it does not wait.
    macro_.reset();
    // Stands for each outcome that has no entry in kMacroEnds.
    const char* text = kMacroLost;
    for (const MacroEnd& end : kMacroEnds)
        if (end.outcome == outcome) text = end.text;
    controls().setStatusText(zel::fillIn(said(text), {macroName_}));
    zel::logLine("Macro: " + macroName_ + " ended.");
    if (macroListener_) macroListener_();
}

void ZelTerminalController::stopMacro() {
    // Only asks the sender to stop: macro_ stays set, and a new macro is refused, until macroEnded
    // has run.
    if (macro_) macro_->cancel();
}
