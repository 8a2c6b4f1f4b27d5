// SPDX-License-Identifier: GPL-3.0-or-later
// The port's properties: the line settings, which take effect at once on an
// open port, the modem lines, the delegate and the terminal settings.
#include "platform/Log.h"
#include "serial/device/TamSerialPortState.h"
#include "serial/lines/ModemLines.h"

// ---- Helpers of the open port ----

std::vector<int> TamSerialPort::State::noteNoModemLines(int err) {
    (void)err;
    // Collected instead of reported here, because writeModemLinesIfOpen() calls this with the io
    // lock held and reports only after releasing it.
    std::vector<int> errors;
    // While this is set, writeModemLinesIfOpen() returns early, so later RTS and DTR changes are
    // stored but not sent.
    noModemLines.store(true);
    // Normal for a pseudo-terminal or a three-wire line: worth a line, not an error.
    if (!noModemLinesLogged.exchange(true))
        zel::logLine("TamSerialPort: " + device.calloutDevice + " has no modem lines; the port works without them");
    // A flow control that needs the lines cannot be had, though: that is one.
    if (gatingWanted() && !gatingUnsupportedReported.exchange(true)) errors.push_back(ENOTSUP);
    // Either empty or a single ENOTSUP. The exchange lets only the first caller see false, so
    // repeated failures do not repeat the error while the flag stays set.
    return errors;
}

zel::serial::LineSettings TamSerialPort::State::lineSettings() const {
    // The values are given by position and must follow the member order of LineSettings. Each is
    // loaded by itself, so this is no snapshot of one moment; a setter that stores a value
    // meanwhile follows it with an apply of its own.
    return {baudRate.load(), numberOfStopBits.load(), parity.load(), shouldEchoReceivedData.load(), rtsCts.load()};
}

int TamSerialPort::State::applySettings(int descriptor) {
    // Without a link the port is local: the settings go straight to the descriptor and the error
    // comes back at once.
    if (!link) return zel::serial::applyLineSettings(descriptor, lineSettings());
    // On a network port the descriptor is not used. The settings become bytes on the wire, and the
    // 0 below means only that they were handed over, not that the server took them. Its answer
    // arrives later in receivedFromNetwork(), which may replace the baud rate with the one in use.
    queueWire(self(), link->settingsBytes(comPortSettings(), zel::serial::networkNowMs()));
    return 0;
}

zel::net::ComPortSettings TamSerialPort::State::comPortSettings() const {
    // Unlike lineSettings(), this leaves out the echo setting.
    return {baudRate.load(), numberOfStopBits.load(), parity.load(), rtsCts.load()};
}

int TamSerialPort::State::writeModemLines(int descriptor) {
    int bits = 0;
    // Read, change, write: the current lines are fetched first so that bits other than RTS and DTR
    // go back as they were. If reading fails, nothing is written.
    if (int err = activeModemDriver->getModemLines(descriptor, bits)) return err;
    // With RTS set and DTR clear on the line, and rts false and dtr true stored, RTS is cleared
    // and DTR set. Both come from the stored values, so changing one line also renews the other.
    bits = rts.load() ? bits | TamModemLineRTS : bits & ~TamModemLineRTS;
    bits = dtr.load() ? bits | TamModemLineDTR : bits & ~TamModemLineDTR;
    return activeModemDriver->setModemLines(descriptor, bits);
}

void TamSerialPort::State::applyIfOpen() {
    int err = 0;
    {
        // Created unlocked, since lockForUse() decides whether the port can be used. If it cannot,
        // the new value just stays stored. While held, the lock keeps the link from being reset
        // under applySettings().
        std::shared_lock io(ioMutex, std::defer_lock);
        if (!lockForUse(io)) return;
        err = applySettings(fd.load());
    }
    // Reported outside the block, so that whatever the report sets off does not run with this
    // thread holding the io lock.
    if (err) report(self(), err, false);
}

void TamSerialPort::State::writeModemLinesIfOpen() {
    std::vector<int> errors;
    {
        std::shared_lock io(ioMutex, std::defer_lock);
        // Both reasons to stop are checked under the lock. The wanted RTS and DTR are already
        // stored by then, so nothing is lost by returning.
        if (!lockForUse(io) || noModemLines.load()) return;
        int err = writeModemLines(fd.load());
        // Missing lines are not passed on as they are: noteNoModemLines() turns them into at most
        // one ENOTSUP, and only if a flow control needs them. Other errors are reported unchanged.
        if (zel::serial::meansNoModemLines(err))
            errors = noteNoModemLines(err);
        else if (err)
            errors.push_back(err);
    }
    for (int err : errors) report(self(), err, false);
}

// ---- Delegate ----

std::shared_ptr<TamSerialPortDelegate> TamSerialPort::delegate() const {
    // Returns a shared_ptr of the caller's own, so the delegate stays alive during its use even if
    // setDelegate() replaces it meanwhile.
    std::lock_guard lock(state_->delegateMutex);
    return state_->delegate;
}

void TamSerialPort::setDelegate(std::shared_ptr<TamSerialPortDelegate> delegate) {
    std::lock_guard lock(state_->delegateMutex);
    // If this drops the last reference, the old delegate is destroyed with delegateMutex held, so
    // its destructor must not call delegate() or setDelegate() on this port.
    state_->delegate = std::move(delegate);
}

void TamSerialPort::setModemLineDriver(std::shared_ptr<TamModemLineDriver> driver) {
    std::lock_guard life(state_->lifecycleMutex);
    // Changes modemDriver only. writeModemLines() works through activeModemDriver, so a driver
    // already in use is not swapped here.
    state_->modemDriver = std::move(driver);
}

// ---- Line settings ----

uint32_t TamSerialPort::baudRate() const { return state_->baudRate.load(); }
void TamSerialPort::setBaudRate(uint32_t rate) {
    // Stored before applying, because applyIfOpen() reads the value back from the state. The same
    // order holds for the other line settings. The rate is not checked here; an error from
    // applying it goes to report().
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
    // Values of 3 and above become no parity without an error: 2 is kept, 7 turns into
    // TamSerialPortParityNone.
    state_->parity.store(parity >= 3 ? TamSerialPortParityNone : parity);
    state_->applyIfOpen();
}

bool TamSerialPort::shouldEchoReceivedData() const { return state_->shouldEchoReceivedData.load(); }
void TamSerialPort::setShouldEchoReceivedData(bool echo) {
    // This echo is one of the line settings and is applied to a local device, while
    // shouldEchoKeyboardData below is only a stored terminal setting.
    state_->shouldEchoReceivedData.store(echo);
    state_->applyIfOpen();
}

bool TamSerialPort::usesRTSCTSFlowControl() const { return state_->rtsCts.load(); }
// The three flow control setters hand over the flag itself, still unchanged, so that
// changeFlowControl() handles both the store and what follows from it. Do not store the flag here
// first.
void TamSerialPort::setUsesRTSCTSFlowControl(bool uses) { state_->changeFlowControl(state_->rtsCts, uses); }
bool TamSerialPort::usesDTRDSRFlowControl() const { return state_->dtrDsr.load(); }
void TamSerialPort::setUsesDTRDSRFlowControl(bool uses) { state_->changeFlowControl(state_->dtrDsr, uses); }
bool TamSerialPort::usesDCDOutputFlowControl() const { return state_->dcdOutput.load(); }
void TamSerialPort::setUsesDCDOutputFlowControl(bool uses) { state_->changeFlowControl(state_->dcdOutput, uses); }

// ---- Modem lines ----

bool TamSerialPort::RTS() const { return state_->rts.load(); }
void TamSerialPort::setRTS(bool on) {
    // RTS() gives back this wanted value, not a reading of the line, and it is kept even when the
    // port is closed or has no modem lines.
    state_->rts.store(on);
    state_->writeModemLinesIfOpen();
}
bool TamSerialPort::DTR() const { return state_->dtr.load(); }
void TamSerialPort::setDTR(bool on) {
    state_->dtr.store(on);
    state_->writeModemLinesIfOpen();
}
// The three input lines are read from the last stored state; asking for them does not touch the
// device.
bool TamSerialPort::CTS() const { return state_->cts.load(); }
bool TamSerialPort::DSR() const { return state_->dsr.load(); }
bool TamSerialPort::DCD() const { return state_->dcd.load(); }

// ---- Terminal settings ----

namespace {

// One locked reader for every field, chosen by a pointer to member. It returns by value, so a
// string is copied before the lock is released.
template <class T>
T readTerminal(const TamSerialPort::State& s, T TamTerminalSettings::*field) {
    std::lock_guard lock(s.terminalMutex);
    return s.terminal.*field;
}

// The field type and the value type are deduced separately, so a const std::string& can be given
// for a std::string field.
template <class T, class V>
void writeTerminal(TamSerialPort::State& s, T TamTerminalSettings::*field, V&& value) {
    std::lock_guard lock(s.terminalMutex);
    s.terminal.*field = std::forward<V>(value);
}

}  // namespace

TamTerminalSettings TamSerialPort::terminalSettings() const {
    // One lock for the whole copy gives settings that belong together. Several single getters in a
    // row could mix values from before and after a change.
    std::lock_guard lock(state_->terminalMutex);
    return state_->terminal;
}
void TamSerialPort::setTerminalSettings(const TamTerminalSettings& settings) {
    std::lock_guard lock(state_->terminalMutex);
    // Replaces every field. Reading all settings, changing one and writing them back can undo a
    // change another thread made in between; the single setters below touch only their own field.
    state_->terminal = settings;
}

bool TamSerialPort::shouldEchoKeyboardData() const {
    return readTerminal(*state_, &TamTerminalSettings::shouldEchoKeyboardData);
}
void TamSerialPort::setShouldEchoKeyboardData(bool on) {
    // Terminal settings are only stored: unlike the line settings, none of these setters touches
    // the device or reports anything.
    writeTerminal(*state_, &TamTerminalSettings::shouldEchoKeyboardData, on);
}

bool TamSerialPort::showCtrlCharacters() const {
    return readTerminal(*state_, &TamTerminalSettings::showCtrlCharacters);
}
void TamSerialPort::setShowCtrlCharacters(bool on) {
    writeTerminal(*state_, &TamTerminalSettings::showCtrlCharacters, on);
}

bool TamSerialPort::ignoreCRLF() const { return readTerminal(*state_, &TamTerminalSettings::ignoreCRLF); }
void TamSerialPort::setIgnoreCRLF(bool on) { writeTerminal(*state_, &TamTerminalSettings::ignoreCRLF, on); }

bool TamSerialPort::makeLFCR() const { return readTerminal(*state_, &TamTerminalSettings::makeLFCR); }
void TamSerialPort::setMakeLFCR(bool on) { writeTerminal(*state_, &TamTerminalSettings::makeLFCR, on); }

bool TamSerialPort::dumpPrinter() const { return readTerminal(*state_, &TamTerminalSettings::dumpPrinter); }
void TamSerialPort::setDumpPrinter(bool on) { writeTerminal(*state_, &TamTerminalSettings::dumpPrinter, on); }

bool TamSerialPort::crMovesToColumnOne() const {
    return readTerminal(*state_, &TamTerminalSettings::crMovesToColumnOne);
}
void TamSerialPort::setCrMovesToColumnOne(bool on) {
    writeTerminal(*state_, &TamTerminalSettings::crMovesToColumnOne, on);
}

bool TamSerialPort::twentyFourLines() const { return readTerminal(*state_, &TamTerminalSettings::twentyFourLines); }
void TamSerialPort::setTwentyFourLines(bool on) { writeTerminal(*state_, &TamTerminalSettings::twentyFourLines, on); }
bool TamSerialPort::zmodemAutoReceive() const { return readTerminal(*state_, &TamTerminalSettings::zmodemAutoReceive); }
void TamSerialPort::setZmodemAutoReceive(bool on) {
    writeTerminal(*state_, &TamTerminalSettings::zmodemAutoReceive, on);
}
bool TamSerialPort::zmodemWithoutAsking() const {
    return readTerminal(*state_, &TamTerminalSettings::zmodemWithoutAsking);
}
void TamSerialPort::setZmodemWithoutAsking(bool on) {
    // Independent of zmodemAutoReceive: setting one leaves the other as it was.
    writeTerminal(*state_, &TamTerminalSettings::zmodemWithoutAsking, on);
}

bool TamSerialPort::originalKeys() const { return readTerminal(*state_, &TamTerminalSettings::originalKeys); }
void TamSerialPort::setOriginalKeys(bool on) { writeTerminal(*state_, &TamTerminalSettings::originalKeys, on); }

bool TamSerialPort::noWrapAtMargin() const { return readTerminal(*state_, &TamTerminalSettings::noWrapAtMargin); }
void TamSerialPort::setNoWrapAtMargin(bool on) { writeTerminal(*state_, &TamTerminalSettings::noWrapAtMargin, on); }

std::string TamSerialPort::charset() const { return readTerminal(*state_, &TamTerminalSettings::charset); }
void TamSerialPort::setCharset(const std::string& value) {
    // The string is copied into the settings under the lock and stored as given, with no check of
    // the name. The same goes for the colours and the emulation below.
    writeTerminal(*state_, &TamTerminalSettings::charset, value);
}

std::string TamSerialPort::fontColor() const { return readTerminal(*state_, &TamTerminalSettings::fontColor); }
void TamSerialPort::setFontColor(const std::string& value) {
    writeTerminal(*state_, &TamTerminalSettings::fontColor, value);
}

std::string TamSerialPort::backgroundColor() const {
    return readTerminal(*state_, &TamTerminalSettings::backgroundColor);
}
void TamSerialPort::setBackgroundColor(const std::string& value) {
    writeTerminal(*state_, &TamTerminalSettings::backgroundColor, value);
}

std::string TamSerialPort::terminalEmulation() const {
    return readTerminal(*state_, &TamTerminalSettings::terminalEmulation);
}
void TamSerialPort::setTerminalEmulation(const std::string& value) {
    writeTerminal(*state_, &TamTerminalSettings::terminalEmulation, value);
}
