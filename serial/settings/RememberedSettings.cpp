// SPDX-License-Identifier: GPL-3.0-or-later
#include "serial/settings/RememberedSettings.h"

#include "emulation/Charset.h"
#include "emulation/EmulationRegistry.h"
#include "serial/lines/ResetSequence.h"
#include "serial/network/NetworkAddress.h"
#include "serial/settings/ScreenSizeChoice.h"
#include "serial/settings/SettingChoices.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <limits>

using zel::serial::PortSettings;

namespace {

// These strings are the storage format: after a rename, a value kept under the old key is no
// longer found.
constexpr const char* kLastPortKey = "lastPort/key";
constexpr const char* kLastPortPath = "lastPort/path";
constexpr const char* kAutoReconnect = "reconnect/automatic";
constexpr const char* kAutoTake = "release/automaticTake";
constexpr const char* kNetworkPorts = "network/ports";
// The separator of the remembered network ports: no port name holds it.
constexpr char kNetworkPortSeparator = ' ';

std::string flag(bool on) { return on ? "true" : "false"; }

// Accepts exactly what flag() writes. Other text, such as "1" or "True", gives nothing, so the
// caller can tell an unusable value from a stored false.
std::optional<bool> parseFlag(const std::string& text) {
    if (text == "true") return true;
    if (text == "false") return false;
    return std::nullopt;
}

// The whole text must be digits: "12x" stops before the end and is refused, "-1" is refused
// because the target is unsigned, and a number above 64 bits comes back as an error.
std::optional<uint64_t> parseNumber(const std::string& text) {
    uint64_t n = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return n;
}

template <size_t N>
bool listed(const std::array<std::string_view, N>& names, const std::string& text) {
    return std::find(names.begin(), names.end(), text) != names.end();
}

// One remembered setting: how it is written and how it is read back. A value
// that does not read back is skipped (the default or name default stays).
struct Field {
    // Part of the storage key. Just the pointer is kept, so it must point to text that lives as
    // long as the table, such as a literal.
    const char* name;
    std::function<std::string(const PortSettings&)> write;
    // Returns false for a value it refuses and then leaves the settings untouched; the callers
    // count on this when they read into settings that already hold good values.
    std::function<bool(PortSettings&, const std::string&)> read;
};

// The member pointer is captured by value, so one pair of lambdas serves whichever bool of
// PortSettings is named.
Field flagField(const char* name, bool PortSettings::*member) {
    return {name, [member](const PortSettings& s) { return flag(s.*member); },
            [member](PortSettings& s, const std::string& v) {
                const auto on = parseFlag(v);
                if (on) s.*member = *on;
                return on.has_value();
            }};
}

// The same as flagField, but for a bool inside the nested terminal settings.
Field terminalFlag(const char* name, bool TamTerminalSettings::*member) {
    return {name, [member](const PortSettings& s) { return flag(s.terminal.*member); },
            [member](PortSettings& s, const std::string& v) {
                const auto on = parseFlag(v);
                if (on) s.terminal.*member = *on;
                return on.has_value();
            }};
}

// For settings that are one of a fixed list of names. The read lambda holds a reference to the
// list, not a copy, so the list must outlive the static table in fields().
template <size_t N>
Field terminalChoice(const char* name, std::string TamTerminalSettings::*member,
                     const std::array<std::string_view, N>& names) {
    return {name, [member](const PortSettings& s) { return s.terminal.*member; },
            [member, &names](PortSettings& s, const std::string& v) {
                if (!listed(names, v)) return false;
                s.terminal.*member = v;
                return true;
            }};
}

// Accepts 0 up to and including highest, which must not be negative: the cast to unsigned would
// turn it into a huge limit.
Field terminalNumber(const char* name, int64_t TamTerminalSettings::*member, int64_t highest) {
    return {name, [member](const PortSettings& s) { return std::to_string(s.terminal.*member); },
            [member, highest](PortSettings& s, const std::string& v) {
                const auto n = parseNumber(v);
                // Compared as unsigned before the cast, so a number beyond the int64_t range is
                // refused instead of turning negative.
                if (!n || *n > static_cast<uint64_t>(highest)) return false;
                s.terminal.*member = static_cast<int64_t>(*n);
                return true;
            }};
}

// Macros as one value: each macro a name and its steps, each percent-escaped
// (so neither holds the separators), a tab between, a line feed after.
constexpr size_t kMostMacros = 24;
// Counted in bytes after unescaping, so a macro full of escaped characters may take up to three
// times this in storage.
constexpr size_t kLongestMacroSteps = 64 * 1024;

// The percent sign must be escaped as well, or a macro holding the literal text "%41" would come
// back as "A". Example: "50%" followed by a tab becomes "50%25%09". Other bytes, UTF-8 included,
// pass unchanged.
std::string escapeMacroPart(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '%' || c == '\t' || c == '\n' || c == '\r') {
            static constexpr char kHex[] = "0123456789ABCDEF";
            out += '%';
            // The cast keeps the shift on a value from 0 to 255 where char is signed. A tab (0x09)
            // gives the digits 0 and 9.
            out += kHex[(static_cast<unsigned char>(c) >> 4) & 0xF];
            out += kHex[static_cast<unsigned char>(c) & 0xF];
        } else {
            out += c;
        }
    }
    return out;
}

// Reverses escapeMacroPart. One broken escape makes the whole part fail, so a damaged macro is not
// returned half decoded.
std::optional<std::string> unescapeMacroPart(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // Two digits must follow the percent sign: in "%4" i + 2 equals the size and the text is
        // refused, in "%41" it is one less and passes.
        if (i + 2 >= text.size()) return std::nullopt;
        unsigned value = 0;
        const auto [end, error] = std::from_chars(text.data() + i + 1, text.data() + i + 3, value, 16);
        // Both characters must be used up: "%4G" parses as 4 but stops before the G, so it is
        // refused.
        if (error != std::errc{} || end != text.data() + i + 3) return std::nullopt;
        out += static_cast<char>(value);
        // Skips the two digits; the loop's own step moves past the percent sign.
        i += 2;
    }
    return out;
}

// An empty list gives an empty text, which decodeMacros reads back as an empty list and not as a
// failure. Removing the last macro is therefore remembered too.
std::string encodeMacros(const std::vector<TamMacro>& macros) {
    std::string out;
    for (const TamMacro& macro : macros)
        out += escapeMacroPart(macro.name) + "\t" + escapeMacroPart(macro.steps) + "\n";
    return out;
}

// All or nothing: one bad line drops the whole value, and the caller keeps the macros it had.
std::optional<std::vector<TamMacro>> decodeMacros(std::string_view text) {
    std::vector<TamMacro> macros;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        // The last macro needs its line feed too, so a text cut off in the middle is refused. The
        // count is checked before another macro is added: 24 pass, a 25th line fails.
        if (end == std::string_view::npos || macros.size() == kMostMacros) return std::nullopt;
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end + 1);
        // The split must come before unescaping; afterwards a tab inside a name would look like
        // the separator.
        const size_t tab = line.find('\t');
        if (tab == std::string_view::npos) return std::nullopt;
        auto name = unescapeMacroPart(line.substr(0, tab));
        auto steps = unescapeMacroPart(line.substr(tab + 1));
        if (!name || !steps || steps->size() > kLongestMacroSteps) return std::nullopt;
        macros.push_back({std::move(*name), std::move(*steps)});
    }
    return macros;
}

// The one table that reading, writing and comparing settings all go through. A new setting needs
// an entry here to be remembered and to take part in the defaults. It is built on the first call
// and shared from then on, so the lambdas must hold no state of a single port.
const std::vector<Field>& fields() {
    static const std::vector<Field> table = {
        {"baudRate", [](const PortSettings& s) { return std::to_string(s.baudRate); },
         [](PortSettings& s, const std::string& v) {
             const auto n = parseNumber(v);
             // The range is checked before the cast to 32 bits, where 4294967297 would become 1.
             if (!n || *n == 0 || *n > std::numeric_limits<uint32_t>::max()) return false;
             s.baudRate = static_cast<uint32_t>(*n);
             return true;
         }},
        {"dataBits", [](const PortSettings& s) { return std::to_string(s.dataBits); },
         [](PortSettings& s, const std::string& v) {
             const auto n = parseNumber(v);
             if (!n || *n < 5 || *n > 8) return false;
             s.dataBits = static_cast<unsigned>(*n);
             return true;
         }},
        {"stopBits", [](const PortSettings& s) { return std::to_string(s.stopBits); },
         [](PortSettings& s, const std::string& v) {
             const auto n = parseNumber(v);
             if (!n || (*n != 1 && *n != 2)) return false;
             s.stopBits = static_cast<unsigned>(*n);
             return true;
         }},
        {"parity", [](const PortSettings& s) { return std::to_string(s.parity); },
         [](PortSettings& s, const std::string& v) {
             const auto n = parseNumber(v);
             // The parity is stored as its number, so the constants must keep their values for old
             // records to stay right; ParitySpace is the highest accepted.
             if (!n || *n > TamSerialPortParitySpace) return false;
             s.parity = static_cast<unsigned>(*n);
             return true;
         }},
        flagField("xonXoff", &PortSettings::xonXoff),
        flagField("rtsCts", &PortSettings::rtsCts),
        flagField("dtrDsr", &PortSettings::dtrDsr),
        flagField("dcd", &PortSettings::dcd),
        flagField("rts", &PortSettings::rts),
        flagField("dtr", &PortSettings::dtr),
        flagField("echoReceived", &PortSettings::echoReceived),
        flagField("keepLines", &PortSettings::keepLines),
        terminalFlag("echoKeyboard", &TamTerminalSettings::shouldEchoKeyboardData),
        terminalFlag("showCtrlCharacters", &TamTerminalSettings::showCtrlCharacters),
        terminalFlag("ignoreCRLF", &TamTerminalSettings::ignoreCRLF),
        terminalFlag("makeLFCR", &TamTerminalSettings::makeLFCR),
        terminalFlag("dumpPrinter", &TamTerminalSettings::dumpPrinter),
        terminalFlag("crMovesToColumnOne", &TamTerminalSettings::crMovesToColumnOne),
        terminalFlag("twentyFourLines", &TamTerminalSettings::twentyFourLines),
        terminalFlag("originalKeys", &TamTerminalSettings::originalKeys),
        terminalFlag("noWrapAtMargin", &TamTerminalSettings::noWrapAtMargin),
        terminalChoice("charset", &TamTerminalSettings::charset, AvailableCharsets),
        {"screenSize", [](const PortSettings& s) { return s.terminal.screenSize; },
         [](PortSettings& s, const std::string& v) {
             if (!zel::serial::ValidSizeSetting(v)) return false;
             s.terminal.screenSize = v;
             return true;
         }},
        terminalFlag("columnsOnRequest", &TamTerminalSettings::columnsOnRequest),
        terminalFlag("zmodemAutoReceive", &TamTerminalSettings::zmodemAutoReceive),
        terminalFlag("zmodemWithoutAsking", &TamTerminalSettings::zmodemWithoutAsking),
        terminalChoice("fontColor", &TamTerminalSettings::fontColor, AvailableFontColors),
        terminalChoice("backgroundColor", &TamTerminalSettings::backgroundColor, AvailableBackgroundColors),
        {"emulation", [](const PortSettings& s) { return s.terminal.terminalEmulation; },
         [](PortSettings& s, const std::string& v) {
             // Sets the name alone. The line count has an entry of its own, so it is not made to
             // follow the emulation here as WithEmulation does.
             if (!EntryNamed(v)) return false;
             s.terminal.terminalEmulation = v;
             return true;
         }},
        terminalNumber("sendCharacterDelayMs", &TamTerminalSettings::sendCharacterDelayMs, kLongestSendDelayMs),
        terminalNumber("sendLineDelayMs", &TamTerminalSettings::sendLineDelayMs, kLongestSendDelayMs),
        terminalNumber("historyLines", &TamTerminalSettings::historyLines, kMostHistoryLines),
        {"sendLineEnds",
         [](const PortSettings& s) { return std::to_string(static_cast<int>(s.terminal.sendLineEnds)); },
         [](PortSettings& s, const std::string& v) {
             const auto n = parseNumber(v);
             // Stored as the enumerator's number, with CRLF as the upper bound: an enumerator
             // added after it would be refused until this check changes, and reordering them would
             // change what old records mean.
             if (!n || *n > static_cast<uint64_t>(TamLineEnds::CRLF)) return false;
             s.terminal.sendLineEnds = static_cast<TamLineEnds>(*n);
             return true;
         }},
        {"resetChoice", [](const PortSettings& s) { return std::to_string(s.terminal.resetChoice); },
         [](PortSettings& s, const std::string& v) {
             const auto n = parseNumber(v);
             // The limit is a count, so the highest valid choice is one below it.
             if (!n || *n >= static_cast<uint64_t>(zel::lines::kResetChoiceCount)) return false;
             s.terminal.resetChoice = static_cast<int>(*n);
             return true;
         }},
        {"macros", [](const PortSettings& s) { return encodeMacros(s.macros); },
         [](PortSettings& s, const std::string& v) {
             // Decoded into a local first, so the macros in s are replaced only when the whole
             // value was readable.
             auto macros = decodeMacros(v);
             if (!macros) return false;
             s.macros = std::move(*macros);
             return true;
         }},
        {"customReset", [](const PortSettings& s) { return s.terminal.customReset; },
         [](PortSettings& s, const std::string& v) {
             // Only the length in bytes is checked here, not whether the text makes a usable
             // sequence.
             if (v.size() > zel::lines::kLongestResetText) return false;
             s.terminal.customReset = v;
             return true;
         }},
    };
    return table;
}

// Keys are paths of groups: a slash inside a serial number or name must not
// open another group.
std::string keyPart(std::string text) {
    // The text is a copy, so the device's own strings stay as they are. A serial number "A/1"
    // becomes "A_1"; an empty text becomes "_" so that the key has no empty group.
    std::replace(text.begin(), text.end(), '/', '_');
    std::replace(text.begin(), text.end(), '\\', '_');
    return text.empty() ? "_" : text;
}

// With the port key "usb/A1" and the field "baudRate" this gives "ports/usb/A1/baudRate".
std::string fieldKey(const std::string& portKey, const char* field) { return "ports/" + portKey + "/" + field; }

// Guards only the pointer below. What is inside a store is guarded by that store's own mutex.
std::mutex installMutex;
std::shared_ptr<zel::serial::SettingsStore> installedStore;

}  // namespace

namespace zel::serial {
// Uses find and not operator[], which would insert an empty value for an unknown key and make it
// look remembered. There is no lock here; SettingsStore calls its backend with its mutex held.
std::optional<std::string> MemorySettings::value(const std::string& key) {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

void MemorySettings::setValue(const std::string& key, const std::string& value) { values_[key] = value; }
}  // namespace zel::serial

// The counterpart of ApplyPortSettings: a member added to PortSettings must be copied in both, or
// a round trip through the store loses it.
PortSettings CapturePortSettings(const TamSerialPort& port) {
    PortSettings s;
    s.baudRate = port.baudRate();
    s.dataBits = port.dataBits();
    s.stopBits = port.numberOfStopBits();
    s.parity = port.parity();
    s.xonXoff = port.usesXonXoffFlowControl();
    s.rtsCts = port.usesRTSCTSFlowControl();
    s.dtrDsr = port.usesDTRDSRFlowControl();
    s.dcd = port.usesDCDOutputFlowControl();
    s.rts = port.RTS();
    s.dtr = port.DTR();
    s.echoReceived = port.shouldEchoReceivedData();
    s.keepLines = port.keepsLinesOnOpen();
    s.macros = port.macros();
    s.terminal = port.terminalSettings();
    return s;
}

// Compares with the port's present state first, so applying settings it already has calls only the
// last three setters, which run unconditionally.
void ApplyPortSettings(TamSerialPort& port, const PortSettings& s) {
    if (port.baudRate() != s.baudRate) port.setBaudRate(s.baudRate);
    if (port.numberOfStopBits() != s.stopBits) port.setNumberOfStopBits(s.stopBits);
    if (port.dataBits() != s.dataBits) port.setDataBits(s.dataBits);
    if (port.parity() != s.parity) port.setParity(s.parity);
    if (port.usesXonXoffFlowControl() != s.xonXoff) port.setUsesXonXoffFlowControl(s.xonXoff);
    // Each flow-control change reopens an open port: change only what differs.
    if (!s.rtsCts && port.usesRTSCTSFlowControl()) port.setUsesRTSCTSFlowControl(false);
    if (!s.dtrDsr && port.usesDTRDSRFlowControl()) port.setUsesDTRDSRFlowControl(false);
    if (!s.dcd && port.usesDCDOutputFlowControl()) port.setUsesDCDOutputFlowControl(false);
    // Switching on starts only after all three have had their chance to switch off. Going from
    // RTS/CTS to DTR/DSR thus clears the first above and sets the second on the next line.
    if (s.rtsCts && !port.usesRTSCTSFlowControl()) port.setUsesRTSCTSFlowControl(true);
    if (s.dtrDsr && !port.usesDTRDSRFlowControl()) port.setUsesDTRDSRFlowControl(true);
    if (s.dcd && !port.usesDCDOutputFlowControl()) port.setUsesDCDOutputFlowControl(true);
    if (port.RTS() != s.rts) port.setRTS(s.rts);
    if (port.DTR() != s.dtr) port.setDTR(s.dtr);
    if (port.shouldEchoReceivedData() != s.echoReceived) port.setShouldEchoReceivedData(s.echoReceived);
    port.setKeepsLinesOnOpen(s.keepLines);
    port.setMacros(s.macros);
    port.setTerminalSettings(s.terminal);
}

// The baseline that applyDefaults compares with. PortSettings itself starts with rts and dtr true,
// so a bare PortSettings would be the wrong thing to compare against.
PortSettings BuiltInPortSettings() {
    PortSettings s;
    // A port asserts neither line until it is told to.
    s.rts = false;
    s.dtr = false;
    return s;
}

// PortSettingsKey builds the storage key from these fixed strings; changing the ones it reads
// would leave defaults saved earlier unfound.
TamSerialDeviceInfo DefaultsDevice() {
    return {"zelterminal:voreinstellungen", "zelterminal:voreinstellungen", "Voreinstellungen", "", ""};
}

// The order matters: a USB serial number wins, so the record follows the device when its name
// changes. The prefix keeps the kinds apart, so a serial number and a port name with the same text
// get different records.
std::string PortSettingsKey(const TamSerialDeviceInfo& device) {
    if (!device.usbSerial.empty()) return "usb/" + keyPart(device.usbSerial);
    if (zel::net::LooksLikeNetworkAddress(device.calloutDevice)) return "net/" + keyPart(device.calloutDevice);
    return "name/" + keyPart(device.ttyDevice);
}

namespace zel::serial {
// A null backend is allowed: reads then find nothing, writes do nothing and the two switches
// report their defaults.
SettingsStore::SettingsStore(std::shared_ptr<SettingsBackend> backend) : backend_(std::move(backend)) {}

std::optional<PortSettings> SettingsStore::portSettings(const TamSerialDeviceInfo& device) const {
    std::lock_guard lock(mutex_);
    if (!backend_) return std::nullopt;
    const std::string key = PortSettingsKey(device);
    // Starts from the struct's initial values, so a setting the record lacks comes back as those,
    // not as what a port has. applyRemembered starts from the port instead.
    PortSettings settings;
    bool any = false;
    for (const Field& f : fields()) {
        // The read stands left of the || on purpose: with any first, the short circuit would skip
        // every field after the first readable one.
        if (auto v = backend_->value(fieldKey(key, f.name))) any = f.read(settings, *v) || any;
    }
    if (!any) return std::nullopt;
    return settings;
}

// Writes the complete record, including values that equal the defaults, so from then on
// applyDefaults leaves this device alone.
void SettingsStore::rememberPort(const TamSerialPort& port) {
    const PortSettings settings = CapturePortSettings(port);
    const std::string key = PortSettingsKey(port.device());
    std::lock_guard lock(mutex_);
    if (!backend_) return;
    for (const Field& f : fields()) backend_->setValue(fieldKey(key, f.name), f.write(settings));
    backend_->sync();
}

// Reads the record itself instead of calling portSettings, because that would fill gaps from the
// struct's initial values and not from the port.
bool SettingsStore::applyRemembered(TamSerialPort& port) const {
    // Whatever a record leaves out keeps the port's own (name) default.
    PortSettings base = CapturePortSettings(port);
    std::optional<PortSettings> remembered;
    {
        // Held only while the backend is read; the port is changed after the lock is gone.
        std::lock_guard lock(mutex_);
        if (!backend_) return false;
        const std::string key = PortSettingsKey(port.device());
        bool any = false;
        for (const Field& f : fields()) {
            if (auto v = backend_->value(fieldKey(key, f.name))) any = f.read(base, *v) || any;
        }
        if (any) remembered = base;
    }
    if (!remembered) return false;
    ApplyPortSettings(port, *remembered);
    return true;
}

bool SettingsStore::applyDefaults(TamSerialPort& port) const {
    const TamSerialDeviceInfo defaultsDevice = DefaultsDevice();
    // The defaults device must not take defaults from itself, and a device with a usable record
    // keeps its own. portSettings locks the mutex, which cannot be locked twice by one thread, so
    // this method must not hold it.
    if (PortSettingsKey(port.device()) == PortSettingsKey(defaultsDevice) || portSettings(port.device())) return false;
    const std::optional<PortSettings> defaults = portSettings(defaultsDevice);
    if (!defaults) return false;
    // Only what the defaults change: a setting left alone keeps the port's
    // name default (the speed of a usbmodem, say).
    const PortSettings builtIn = BuiltInPortSettings();
    PortSettings chosen = CapturePortSettings(port);
    bool any = false;
    for (const Field& f : fields()) {
        const std::string value = f.write(*defaults);
        // Compared as stored text, which lets one loop cover all types. Stored defaults of 115200
        // baud differ from the built-in 19200 and are taken; stored defaults of 19200 do not, so
        // the port keeps its own speed.
        if (value != f.write(builtIn)) any = f.read(chosen, value) || any;
    }
    if (!any) return false;
    ApplyPortSettings(port, chosen);
    return true;
}

// Saves the key and the path side by side: the key can find a USB device again under another name,
// the path is what it was last opened by.
void SettingsStore::setLastPort(const TamSerialPort& port) {
    std::lock_guard lock(mutex_);
    if (!backend_) return;
    backend_->setValue(kLastPortKey, PortSettingsKey(port.device()));
    backend_->setValue(kLastPortPath, port.path());
    backend_->sync();
}

std::optional<std::string> SettingsStore::lastPortKey() const {
    std::lock_guard lock(mutex_);
    return backend_ ? backend_->value(kLastPortKey) : std::nullopt;
}

std::optional<std::string> SettingsStore::lastPortPath() const {
    std::lock_guard lock(mutex_);
    return backend_ ? backend_->value(kLastPortPath) : std::nullopt;
}

// Shares the key space of the table in fields(): a name such as "baudRate" would read, and in
// setPortValue overwrite, that setting.
std::optional<std::string> SettingsStore::portValue(const TamSerialDeviceInfo& device, const char* name) const {
    std::lock_guard lock(mutex_);
    return backend_ ? backend_->value(fieldKey(PortSettingsKey(device), name)) : std::nullopt;
}

void SettingsStore::setPortValue(const TamSerialDeviceInfo& device, const char* name, const std::string& value) {
    std::lock_guard lock(mutex_);
    if (!backend_) return;
    backend_->setValue(fieldKey(PortSettingsKey(device), name), value);
    backend_->sync();
}

// Each piece is parsed and written out again by url(), so two stored spellings of one address
// appear once, at the place of the first.
std::vector<std::string> SettingsStore::networkPorts() const {
    std::vector<std::string> urls;
    std::optional<std::string> stored;
    {
        std::lock_guard lock(mutex_);
        if (backend_) stored = backend_->value(kNetworkPorts);
    }
    if (!stored) return urls;
    size_t start = 0;
    // With <= a text ending in a separator still yields a last, empty piece, which the parser
    // judges like the others. After the final piece start is size + 1 and the loop ends.
    while (start <= stored->size()) {
        size_t end = stored->find(kNetworkPortSeparator, start);
        if (end == std::string::npos) end = stored->size();
        // What no longer reads as a network port name is left out.
        if (auto address = zel::net::ParseNetworkAddress(std::string_view(*stored).substr(start, end - start))) {
            const std::string url = address->url();
            if (std::find(urls.begin(), urls.end(), url) == urls.end()) urls.push_back(url);
        }
        start = end + 1;
    }
    return urls;
}

// Ignores a text that does not parse and an address already listed, which keeps its place in the
// order.
void SettingsStore::rememberNetworkPort(const std::string& url) {
    const auto address = zel::net::ParseNetworkAddress(url);
    if (!address) return;
    // Called before the lock below, because networkPorts takes the same mutex itself.
    std::vector<std::string> urls = networkPorts();
    if (std::find(urls.begin(), urls.end(), address->url()) != urls.end()) return;
    urls.push_back(address->url());
    std::string joined;
    // The separator goes before every name but the first, so the stored text has none at either
    // end.
    for (const std::string& u : urls) joined += (joined.empty() ? "" : std::string(1, kNetworkPortSeparator)) + u;
    std::lock_guard lock(mutex_);
    if (!backend_) return;
    backend_->setValue(kNetworkPorts, joined);
    backend_->sync();
}

bool SettingsStore::autoReconnect() const {
    std::lock_guard lock(mutex_);
    if (!backend_) return true;
    const auto v = backend_->value(kAutoReconnect);
    // A missing and an unreadable value both count as on.
    return !v || parseFlag(*v).value_or(true);
}

void SettingsStore::setAutoReconnect(bool on) {
    std::lock_guard lock(mutex_);
    if (!backend_) return;
    backend_->setValue(kAutoReconnect, flag(on));
    backend_->sync();
}

bool SettingsStore::autoTake() const {
    std::lock_guard lock(mutex_);
    if (!backend_) return false;
    const auto v = backend_->value(kAutoTake);
    // The opposite default of autoReconnect: only a stored "true" switches it on.
    return v && parseFlag(*v).value_or(false);
}

void SettingsStore::setAutoTake(bool on) {
    std::lock_guard lock(mutex_);
    if (!backend_) return;
    backend_->setValue(kAutoTake, flag(on));
    backend_->sync();
}

// Hands out a shared pointer, so a caller's store stays alive even when another one is installed
// meanwhile.
std::shared_ptr<SettingsStore> InstalledSettingsStore() {
    std::lock_guard lock(installMutex);
    return installedStore;
}

void InstallSettingsStore(std::shared_ptr<SettingsStore> store) {
    {
        // Released before the hook is set; the hook locks this mutex itself through
        // InstalledSettingsStore.
        std::lock_guard lock(installMutex);
        installedStore = std::move(store);
    }
    TamSerialPort::setMadeHook([](TamSerialPort& port) {
        // Asks for the store each time a port is made instead of capturing it, so a later install
        // takes effect and a null store turns the hook into a no-op. Defaults are tried only when
        // no remembered settings were applied.
        if (auto s = InstalledSettingsStore(); s && !s->applyRemembered(port)) s->applyDefaults(port);
    });
}
}  // namespace zel::serial
