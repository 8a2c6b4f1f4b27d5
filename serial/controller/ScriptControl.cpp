// SPDX-License-Identifier: GPL-3.0-or-later
// Lua scripts on the selected port.
#include "serial/controller/ZelTerminalController.h"

#include "platform/Log.h"
#include "platform/MainThread.h"
#include "platform/Translate.h"
#include "serial/device/TamSerialPort.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

// The script's hands on the line: the port it started on, from its thread.
class PortScriptLine : public zel::script::ScriptLine {
public:
    // The line shares ownership of the port, and port_ is never replaced. A script therefore stays
    // with the port it started on, even when the controller has moved on to another one.
    explicit PortScriptLine(TamSerialPortPtr port) : port_(std::move(port)) {}
    bool send(std::string_view bytes) override { return port_->sendData(bytes); }
    void setLines(std::optional<bool> dtr, std::optional<bool> rts, std::optional<uint32_t> baud) override {
        // An empty optional leaves that line as it is. Several values given at once are applied
        // one after the other: DTR, then RTS, then the baud rate.
        if (dtr) port_->setDTR(*dtr);
        if (rts) port_->setRTS(*rts);
        if (baud) port_->setBaudRate(*baud);
    }
    void sendBreak() override { port_->sendBreak(); }
    void log(const std::string& text) override { zel::logLine("Script: " + text); }

private:
    TamSerialPortPtr port_;
};

// The text with the script's name put in.
std::string about(const char* text, const std::string& name) {
    // translate() gets a variable here, which Qt's string extraction cannot read. The callers
    // therefore wrap their literals in QT_TRANSLATE_NOOP, and a new text passed without it would
    // be missing from the translation files.
    return zel::fillIn(zel::translate("ZelTerminalController", text), {name});
}

}  // namespace

bool ZelTerminalController::runScript(const std::string& path) {
    const std::string name = std::filesystem::path(path).filename().string();
    // A script waiting for the port counts as running, so there is at most one script, either in
    // script_ or in pendingScript_.
    if (script_ || pendingScript_) {
        controls().setStatusText(zel::translate("ZelTerminalController", "Ein Skript läuft schon."));
        return false;
    }
    if (!serialPort_) {
        controls().setStatusText(zel::translate("ZelTerminalController", "Kein Anschluss ist geöffnet."));
        return false;
    }
    // Only a regular file: opening a FIFO without a writer would hold the main thread.
    std::error_code error;
    // The overload with an error code does not throw: a missing or unreachable path simply gives
    // false and ends in the "kann nicht gelesen werden" message.
    const bool regular = std::filesystem::is_regular_file(path, error);
    std::ifstream in;
    if (regular) in.open(path, std::ios::binary);
    std::string source;
    if (in) {
        // One byte more than allowed is asked for, so that the read itself tells the sizes apart.
        // A file of exactly kLongestScript bytes comes up one short and sets eof; one byte more
        // fills the buffer without eof and is refused below.
        source.resize(zel::script::kLongestScript + 1);
        in.read(source.data(), static_cast<std::streamsize>(source.size()));
        // Cut to what was really read, since the size check in the message below depends on it. An
        // empty file gives an empty source with eof set and is accepted.
        source.resize(static_cast<size_t>(in.gcount()));
    }
    // A stream that was never opened, or failed to open, has no eof either, so this one test
    // covers unreadable and oversized files. Only the oversized one leaves more than
    // kLongestScript bytes in source.
    if (!regular || !in.eof()) {
        controls().setStatusText(
            source.size() > zel::script::kLongestScript
                ? about(QT_TRANSLATE_NOOP("ZelTerminalController", "Das Skript „%1“ ist zu groß."), name)
                : about(QT_TRANSLATE_NOOP("ZelTerminalController", "Das Skript „%1“ kann nicht gelesen werden."),
                        name));
        return false;
    }
    // A port can be selected without being open. The result is true in this case too, so true
    // means started or waiting, not necessarily running.
    if (connectedPort_ != serialPort_) {
        // Its first send would find no line: it starts with the connection.
        pendingScript_.emplace(name, std::move(source));
        zel::logLine("Script: " + name + " waits for the port to open.");
        return true;
    }
    startScript(name, std::move(source));
    return true;
}

void ZelTerminalController::startScript(const std::string& name, std::string source) {
    std::weak_ptr<ZelTerminalController> weak = weak_from_this();
    // Each run gets its own number, which its outcome carries back to scriptEnded. serialPort_
    // must be set by now, as it is used without a check.
    const uint64_t number = ++scriptNumber_;
    zel::logLine("Script: " + name + " started on " + serialPort_->path() + ".");
    controls().setStatusText(about(QT_TRANSLATE_NOOP("ZelTerminalController", "Skript „%1“ läuft."), name));
    // The outcome is handed to the main thread, where script_ and the status text are handled. The
    // callback holds the controller weakly, so a running script does not keep it alive, and an
    // outcome that comes after its end is dropped.
    script_ = zel::script::ScriptRun::start(name, std::move(source), std::make_shared<PortScriptLine>(serialPort_),
                                            [weak, number](const zel::script::ScriptOutcome& outcome) {
                                                zel::runOnMain([weak, number, outcome] {
                                                    if (auto self = weak.lock()) self->scriptEnded(number, outcome);
                                                });
                                            });
}

void ZelTerminalController::scriptEnded(uint64_t number, const zel::script::ScriptOutcome& outcome) {
    // An outcome numbered 1 that arrives when scriptNumber_ is already 2 belongs to an earlier run
    // and must not clear the newer one.
    if (number != scriptNumber_ || !script_) return;
    // Copied before the reset, which may destroy the run that owns the name.
    const std::string name = script_->name();
    script_.reset();
    // Stopping is tested before the error case, so a cancelled script is not shown as failed. An
    // error names its line only when that is above 0.
    if (outcome.ok)
        controls().setStatusText(about(QT_TRANSLATE_NOOP("ZelTerminalController", "Skript „%1“ beendet."), name));
    else if (outcome.stopped)
        controls().setStatusText(about(QT_TRANSLATE_NOOP("ZelTerminalController", "Skript „%1“ abgebrochen."), name));
    else
        controls().setStatusText(
            outcome.line > 0
                ? zel::fillIn(zel::translate("ZelTerminalController", "Skript „%1“, Zeile %2: %3"),
                              {name, std::to_string(outcome.line), outcome.message})
                : zel::fillIn(zel::translate("ZelTerminalController", "Skript „%1“: %2"), {name, outcome.message}));
}

void ZelTerminalController::stopScript() {
    // A waiting script is simply forgotten. A running one is only told to stop: script_ stays set
    // until scriptEnded, and runScript refuses a new script until then.
    pendingScript_.reset();
    if (script_) script_->stop();
}
