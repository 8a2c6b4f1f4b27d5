// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/windows/PreferencesWindow.h"

#include "serial/network/NetworkAddress.h"

#include "emulation/Charset.h"
#include "emulation/EmulationRegistry.h"
#include "serial/controller/ZelTerminalController.h"
#include "serial/device/TamSerialPort.h"
#include "serial/lines/ModemLines.h"
#include "serial/lines/ResetSequence.h"
#include "serial/settings/EmulationChoice.h"
#include "serial/settings/OriginalSettings.h"
#include "serial/settings/RememberedSettings.h"
#include "serial/settings/ScreenSizeChoice.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShowEvent>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace zel::qt {

// A switch bound to one boolean property of the port.
struct PreferencesWindow::Switch {
    // Source text in German or a bare signal name. buildSwitches() translates it for the box, so
    // what the box shows can differ from what is written here.
    const char* label;
    // Read by showTerminalSettings() to set the box. Both member pointers are called without a
    // null check, so an entry needs the two of them.
    bool (TamSerialPort::*get)() const;
    void (TamSerialPort::*set)(bool);
    bool line;  // a line setting (left column), else a terminal setting
};

// The read-only counterpart of Switch: it has no setter, because the box only reports the state of
// an input line.
struct PreferencesWindow::Indicator {
    const char* label;
    bool (TamSerialPort::*get)() const;
};

namespace {

using Switch = PreferencesWindow::Switch;
using Indicator = PreferencesWindow::Indicator;

// The order here is the order of the rows within each column. switches_ and the toggled handlers
// keep pointers and references to these entries, so the table must stay in static storage.
const Switch kSwitches[] = {
    {"RTS", &TamSerialPort::RTS, &TamSerialPort::setRTS, true},
    {"DTR", &TamSerialPort::DTR, &TamSerialPort::setDTR, true},
    {QT_TRANSLATE_NOOP("PreferencesWindow", "Beim Öffnen nicht zurücksetzen"), &TamSerialPort::keepsLinesOnOpen,
     &TamSerialPort::setKeepsLinesOnOpen, true},
    {QT_TRANSLATE_NOOP("PreferencesWindow", "Echo durch den Treiber"), &TamSerialPort::shouldEchoReceivedData,
     &TamSerialPort::setShouldEchoReceivedData, true},
    {QT_TRANSLATE_NOOP("PreferencesWindow", "Tastatur-Echo"), &TamSerialPort::shouldEchoKeyboardData,
     &TamSerialPort::setShouldEchoKeyboardData, false},
    {QT_TRANSLATE_NOOP("PreferencesWindow", "Steuerzeichen anzeigen"), &TamSerialPort::showCtrlCharacters,
     &TamSerialPort::setShowCtrlCharacters, false},
    {QT_TRANSLATE_NOOP("PreferencesWindow", "LF nach CR ignorieren"), &TamSerialPort::ignoreCRLF,
     &TamSerialPort::setIgnoreCRLF, false},
    {QT_TRANSLATE_NOOP("PreferencesWindow", "LF als CR"), &TamSerialPort::makeLFCR, &TamSerialPort::setMakeLFCR, false},
    {QT_TRANSLATE_NOOP("PreferencesWindow", "CR nur an den Zeilenanfang"), &TamSerialPort::crMovesToColumnOne,
     &TamSerialPort::setCrMovesToColumnOne, false},
    {QT_TRANSLATE_NOOP("PreferencesWindow", "24 Zeilen wie das Original"), &TamSerialPort::twentyFourLines,
     &TamSerialPort::setTwentyFourLines, false},
    {QT_TRANSLATE_NOOP("PreferencesWindow", "Tasten wie das Original"), &TamSerialPort::originalKeys,
     &TamSerialPort::setOriginalKeys, false},
    {QT_TRANSLATE_NOOP("PreferencesWindow", "Kein Umbruch am Zeilenende"), &TamSerialPort::noWrapAtMargin,
     &TamSerialPort::setNoWrapAtMargin, false},
    {QT_TRANSLATE_NOOP("PreferencesWindow", "132 Spalten auf Anfrage"), &TamSerialPort::columnsOnRequest,
     &TamSerialPort::setColumnsOnRequest, false},
    {QT_TRANSLATE_NOOP("PreferencesWindow", "ZMODEM automatisch empfangen"), &TamSerialPort::zmodemAutoReceive,
     &TamSerialPort::setZmodemAutoReceive, false},
    {QT_TRANSLATE_NOOP("PreferencesWindow", "ZMODEM ohne Nachfrage"), &TamSerialPort::zmodemWithoutAsking,
     &TamSerialPort::setZmodemWithoutAsking, false},
    {QT_TRANSLATE_NOOP("PreferencesWindow", "Kopie auf den Drucker"), &TamSerialPort::dumpPrinter,
     &TamSerialPort::setDumpPrinter, false},
};

// indicators_ keeps pointers to these entries, so this table too has to live as long as the
// window. Their labels are shown without translation.
const Indicator kIndicators[] = {
    {"CTS", &TamSerialPort::CTS},
    {"DSR", &TamSerialPort::DSR},
    {"DCD", &TamSerialPort::DCD},
};

// The list index plus kFewestDataBits is the number of bits: index 2 gives 5 + 2 = 7. The entries
// must stay consecutive and start at that number.
const char* const kDataBits[] = {"5", "6", "7", "8"};
constexpr unsigned kFewestDataBits = 5;
// The index plus one is the number handed to the port, so index 1 means two stop bits.
const char* const kStopBits[] = {"1", "2"};
// The index goes to setParity() unchanged, and refresh() selects by the same number. An entry
// moved here would set another parity than it names.
const char* const kParities[] = {
    QT_TRANSLATE_NOOP("PreferencesWindow", "Keine"), QT_TRANSLATE_NOOP("PreferencesWindow", "Ungerade"),
    QT_TRANSLATE_NOOP("PreferencesWindow", "Gerade"), QT_TRANSLATE_NOOP("PreferencesWindow", "Immer 1 (Mark)"),
    QT_TRANSLATE_NOOP("PreferencesWindow", "Immer 0 (Space)")};  // TamSerialPortParity order
// setFlowControl() compares the index with the Flow… constants, so the position of an entry
// decides what it switches, not its text.
const char* const kFlowControls[] = {QT_TRANSLATE_NOOP("PreferencesWindow", "Keine"), "RTS/CTS", "DTR/DSR", "DCD",
                                     "XON/XOFF"};  // FlowControl order

// Modem-line changes arrive through the port's hook at once; the poll only
// notices a port or settings changed elsewhere, so it can be slow.
constexpr int kSettingsPollMilliseconds = 1000;

// The names are not translated, because the item text is itself the value: handlers store
// itemText() and selectText() searches for it. They are taken as UTF-8 with an explicit length, so
// they need no terminating zero.
QComboBox* comboOf(const auto& names) {
    auto* combo = new QComboBox;
    for (const auto& name : names) combo->addItem(QString::fromUtf8(name.data(), qsizetype(name.size())));
    return combo;
}

// These texts change with the language of the program, so combos made here are read and set by
// index and not by text.
QComboBox* comboOfTexts(const auto& texts) {
    auto* combo = new QComboBox;
    for (const char* text : texts) combo->addItem(QCoreApplication::translate("PreferencesWindow", text));
    return combo;
}

// The colours' German names are their values; the list shows them translated.
QComboBox* comboOfColours(const auto& names) {
    // An item carries two strings: the translated text for the user and the German name as item
    // data. Handlers and selectColour() use the data, so stored settings do not depend on the
    // language.
    auto* combo = new QComboBox;
    for (const auto& name : names) {
        const QString value = QString::fromUtf8(name.data(), qsizetype(name.size()));
        combo->addItem(QCoreApplication::translate("Colours", value.toUtf8().constData()), value);
    }
    return combo;
}

// A name that is not in the list gives index -1, which leaves the combo without a selection
// instead of showing a wrong colour.
void selectColour(QComboBox* combo, const std::string& name) {
    combo->setCurrentIndex(combo->findData(QString::fromStdString(name)));
}

// findText() matches the whole text and its case by default. As with the colours, an unknown text
// clears the selection.
void selectText(QComboBox* combo, const std::string& text) {
    combo->setCurrentIndex(combo->findText(QString::fromStdString(text)));
}

}  // namespace

// The controls are made without a parent here and get one when build() puts them into layouts. No
// port is looked up yet: shown_ is filled by the first refresh(), which comes with setController()
// or when the window is shown.
PreferencesWindow::PreferencesWindow()
        : DesktopWindow(QCoreApplication::translate("PreferencesWindow", "Einstellungen")), speed_(new QComboBox),
          dataBits_(comboOfTexts(kDataBits)), stopBits_(comboOfTexts(kStopBits)), parity_(comboOfTexts(kParities)),
          flowControl_(comboOfTexts(kFlowControls)), fontColor_(comboOfColours(AvailableFontColors)),
          backgroundColor_(comboOfColours(AvailableBackgroundColors)), emulation_(new QComboBox),
          charset_(comboOf(AvailableCharsets)), screenSize_(comboOf(AvailableScreenSizes)), historyLines_(new QSpinBox),
          poll_(new QTimer(this)) {
    build();
    poll_->setInterval(kSettingsPollMilliseconds);
    connect(poll_, &QTimer::timeout, this, &PreferencesWindow::refresh);
    // The hook holds a bare this pointer, so the destructor has to take it out again. A hidden
    // window can skip the change, since showEvent() reloads everything.
    TamSetModemLinesChangedHook([this] {
        if (isVisible()) refresh();
    });
    // Until refresh() has found a port to edit, a control would have nothing to write to.
    setControlsEnabled(false);
}

// Puts an empty hook in place of the one that captured this window. Without it, the next change of
// a modem line would call into a destroyed object.
PreferencesWindow::~PreferencesWindow() { TamSetModemLinesChangedHook({}); }

// The order of these calls is the order of the rows: the line form is filled by four of them in
// turn. The panel's size is taken from its size hint, so new rows must be added before that point.
void PreferencesWindow::build() {
    auto* line = new QGroupBox(QCoreApplication::translate("PreferencesWindow", "Leitung"));
    auto* lineForm = new QFormLayout(line);
    auto* terminal = new QGroupBox(QStringLiteral("Terminal"));
    auto* terminalForm = new QFormLayout(terminal);
    buildLineGroup(lineForm);
    buildTerminalGroup(terminalForm);
    buildSwitches(lineForm, terminalForm);
    buildModemLines(lineForm);
    buildBoardGroup(lineForm);

    // The controls keep their place and size when the window is resized:
    // they sit in a panel of fixed size, placed like every child from the
    // bottom left (placePanel).
    auto* panel = new QWidget(content());
    auto* columns = new QHBoxLayout(panel);
    columns->addWidget(line);
    columns->addWidget(terminal);
    panel->setFixedSize(panel->sizeHint());
    // Set before the window gets its size, so that a resize event caused by that already finds a
    // panel to place. Until then resizeEvent() leaves the panel alone.
    panel_ = panel;
    // As large as the controls, whatever frame is asked for: nothing cut
    // off, no empty band.
    setFixedContentSize(panel->size());
    // Placed once by hand too, because a window whose size did not change gets no resize event.
    placePanel();
}

// Speed, data bits, stop bits, parity and flow control.
void PreferencesWindow::buildLineGroup(QFormLayout* form) {
    speed_->setEditable(true);
    // A rate typed by hand is used but not added to the list, which keeps offering just the rates
    // of AvailableBaudRates.
    speed_->setInsertPolicy(QComboBox::NoInsert);
    for (int64_t rate : AvailableBaudRates) speed_->addItem(QString::number(rate));
    // Ten digits are enough for the largest 32-bit rate, 4294967295, but also let larger numbers
    // such as 9999999999 through. speedEntered() therefore checks the range again.
    speed_->lineEdit()->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{1,10}")), speed_));
    form->addRow(QCoreApplication::translate("PreferencesWindow", "Geschwindigkeit (Baud):"), speed_);
    form->addRow(QCoreApplication::translate("PreferencesWindow", "Datenbits:"), dataBits_);
    form->addRow(QCoreApplication::translate("PreferencesWindow", "Stoppbits:"), stopBits_);
    form->addRow(QCoreApplication::translate("PreferencesWindow", "Parität:"), parity_);
    form->addRow(QCoreApplication::translate("PreferencesWindow", "Flusskontrolle:"), flowControl_);

    // A rate can be picked from the list or typed and finished with Enter or by leaving the field.
    // One entry may report itself through both signals; speedEntered() ignores a rate that is
    // already set.
    connect(speed_, &QComboBox::activated, this, [this](int) { speedEntered(); });
    connect(speed_->lineEdit(), &QLineEdit::editingFinished, this, &PreferencesWindow::speedEntered);
    // activated is sent for a choice by the user and not when refresh() sets the index. The
    // handler still returns while loading, and also when no port is shown or the index is -1.
    connect(dataBits_, &QComboBox::activated, this, [this](int index) {
        if (loading_ || !shown_ || index < 0) return;
        shown_->setDataBits(kFewestDataBits + static_cast<unsigned>(index));
        preferencesChanged();
    });
    connect(stopBits_, &QComboBox::activated, this, [this](int index) {
        if (loading_ || !shown_ || index < 0) return;
        shown_->setNumberOfStopBits(static_cast<unsigned>(index + 1));
        preferencesChanged();
    });
    connect(parity_, &QComboBox::activated, this, [this](int index) {
        if (loading_ || !shown_ || index < 0) return;
        shown_->setParity(static_cast<unsigned>(index));
        preferencesChanged();
    });
    connect(flowControl_, &QComboBox::activated, this, &PreferencesWindow::setFlowControl);
}

// Emulation, text and background colour.
void PreferencesWindow::buildTerminalGroup(QFormLayout* form) {
    // The title is also the value: WithEmulation() gets the item text, and showTerminalSettings()
    // finds the entry by it. Translating the titles here would break both.
    for (const EmulationEntry& emulation : EmulationRegistry())
        emulation_->addItem(QString::fromUtf8(emulation.title.data(), qsizetype(emulation.title.size())));
    form->addRow(QStringLiteral("Emulation:"), emulation_);
    form->addRow(QCoreApplication::translate("PreferencesWindow", "Zeichensatz:"), charset_);
    form->addRow(QCoreApplication::translate("PreferencesWindow", "Größe:"), screenSize_);
    form->addRow(QCoreApplication::translate("PreferencesWindow", "Textfarbe:"), fontColor_);
    form->addRow(QCoreApplication::translate("PreferencesWindow", "Hintergrundfarbe:"), backgroundColor_);
    // The same bounds are used for clamping in showTerminalSettings(), so a stored number outside
    // them is shown as the nearest one allowed.
    historyLines_->setRange(0, static_cast<int>(kMostHistoryLines));
    historyLines_->setSingleStep(1000);
    historyLines_->setKeyboardTracking(false);  // a number typed counts when it is finished
    form->addRow(QCoreApplication::translate("PreferencesWindow", "Zeilen im Verlauf:"), historyLines_);
    // Unlike activated, valueChanged is also sent when the program sets the value. Without the
    // check of loading_, merely showing a port would write its settings back and store them.
    connect(historyLines_, &QSpinBox::valueChanged, this, [this](int lines) {
        if (loading_ || !shown_) return;
        // The settings are read, changed in one field and written back as a whole, so the other
        // fields keep what the port has now.
        TamTerminalSettings settings = shown_->terminalSettings();
        settings.historyLines = lines;
        shown_->setTerminalSettings(settings);
        preferencesChanged();
    });

    connect(emulation_, &QComboBox::activated, this, [this](int index) {
        if (loading_ || !shown_ || index < 0) return;
        // WithEmulation() starts from the port's present settings and may change more than the
        // emulation's name, which is why the controls are read anew afterwards.
        shown_->setTerminalSettings(
            WithEmulation(shown_->terminalSettings(), emulation_->itemText(index).toStdString()));
        preferencesChanged();
        showTerminalSettings();  // the emulation's own character set and lines
    });
    connect(charset_, &QComboBox::activated, this, [this](int index) {
        if (loading_ || !shown_ || index < 0) return;
        shown_->setCharset(charset_->itemText(index).toStdString());
        preferencesChanged();
    });
    connect(screenSize_, &QComboBox::activated, this, [this](int index) {
        if (loading_ || !shown_ || index < 0) return;
        shown_->setScreenSize(screenSize_->itemText(index).toStdString());
        preferencesChanged();
    });
    // Makes the same handler for both colour lists. combo and set are captured by value, because
    // the parameters are gone when the signal arrives. Colours end in colorsChanged(), as the
    // controller has an update call of its own for them.
    auto colour = [this](QComboBox* combo, void (TamSerialPort::*set)(const std::string&)) {
        connect(combo, &QComboBox::activated, this, [this, combo, set](int index) {
            if (loading_ || !shown_ || index < 0) return;
            (shown_.get()->*set)(combo->itemData(index).toString().toStdString());
            colorsChanged();
        });
    };
    colour(fontColor_, &TamSerialPort::setFontColor);
    colour(backgroundColor_, &TamSerialPort::setBackgroundColor);
}

// The switches of kSwitches, each in its group.
void PreferencesWindow::buildSwitches(QFormLayout* lineForm, QFormLayout* terminalForm) {
    // s refers to an entry of the static table, not to a copy. That is why its address can be
    // stored and the handler below can capture it by reference.
    for (const Switch& s : kSwitches) {
        auto* box = new QCheckBox(QCoreApplication::translate("PreferencesWindow", s.label));
        (s.line ? lineForm : terminalForm)->addRow(box);
        switches_.emplace_back(&s, box);
        connect(box, &QCheckBox::toggled, this, [this, &s](bool on) {
            // toggled is also sent by setChecked(), so showTerminalSettings() must have loading_
            // set while it fills the boxes, or each box it changes would be written back.
            if (loading_ || !shown_) return;
            (shown_.get()->*s.set)(on);
            preferencesChanged();
        });
    }
    original_ = new QPushButton(QCoreApplication::translate("PreferencesWindow", "Wie das Original"));
    terminalForm->addRow(original_);
    connect(original_, &QPushButton::clicked, this, &PreferencesWindow::setOriginalSettings);
}

// Derives the new settings from the present ones, then fills the terminal controls again, since
// several of them can change with this one click.
void PreferencesWindow::setOriginalSettings() {
    if (loading_ || !shown_) return;
    shown_->setTerminalSettings(WithOriginalSettings(shown_->terminalSettings()));
    preferencesChanged();
    showTerminalSettings();
}

// Runs both inside refresh() and on its own after a change of emulation or a click on original_.
// It writes nothing to the port; loading_ keeps the signals of the controls from doing so.
void PreferencesWindow::showTerminalSettings() {
    if (!shown_) return;
    // When refresh() is the caller, loading_ is already true and must stay so after the return:
    // showBoardSettings() comes next and its signals would otherwise store settings.
    const bool wasLoading = loading_;
    loading_ = true;
    const TamTerminalSettings settings = shown_->terminalSettings();
    selectColour(fontColor_, settings.fontColor);
    selectColour(backgroundColor_, settings.backgroundColor);
    selectText(emulation_, settings.terminalEmulation);
    // Shows the character set in effect, worked out from the chosen one and the emulation, so the
    // list can name a set even where the settings hold another value.
    selectText(charset_, std::string(CharsetName(EffectiveCharset(settings.charset, settings.terminalEmulation))));
    // Nothing chosen: the window's screen, 24 of its 25 lines when cut.
    selectText(screenSize_, !settings.screenSize.empty() ? settings.screenSize
                            : settings.twentyFourLines   ? std::string("80×24")
                                                         : std::string("80×25"));
    // The state of emulation_ stands for "the controls are enabled" here. setControlsEnabled()
    // must therefore have run before, and it would undo this finer choice if it ran after.
    screenSize_->setEnabled(emulation_->isEnabled() && zel::serial::EmulationTakesSize(settings.terminalEmulation));
    // Clamped as a 64-bit number before the cast to int, so a huge stored value ends at the upper
    // bound instead of wrapping. A value of -5 is shown as 0.
    historyLines_->setValue(static_cast<int>(std::clamp<int64_t>(settings.historyLines, 0, kMostHistoryLines)));
    for (auto& [s, box] : switches_) box->setChecked((shown_.get()->*s->get)());
    loading_ = wasLoading;
}

// The modem-line indicators and the automatic reconnection.
void PreferencesWindow::buildModemLines(QFormLayout* lineForm) {
    auto* lines = new QHBoxLayout;
    for (const Indicator& i : kIndicators) {
        auto* box = new QCheckBox(QString::fromUtf8(i.label));
        // Shows the line; the port, not the user, sets it.
        box->setAttribute(Qt::WA_TransparentForMouseEvents);
        // Without the focus the box cannot be toggled from the keyboard either, for instance with
        // the space bar.
        box->setFocusPolicy(Qt::NoFocus);
        lines->addWidget(box);
        indicators_.emplace_back(&i, box);
    }
    lineForm->addRow(QCoreApplication::translate("PreferencesWindow", "Eingänge:"), lines);
    // Not a setting of the port: it stays usable while none is selected.
    reconnect_ = new QCheckBox(QCoreApplication::translate("PreferencesWindow", "Automatisch wieder verbinden"));
    // Set before the signal is connected, so this starting value is not written to the store.
    // setController() later replaces it with the controller's own.
    reconnect_->setChecked(true);
    lineForm->addRow(reconnect_);
    connect(reconnect_, &QCheckBox::toggled, this, [this](bool on) {
        // setController() sets the box under loading_; without this check, taking over a
        // controller would store its value as if the user had chosen it.
        if (loading_) return;
        if (controller_) controller_->setAutoReconnect(on);
        if (auto store = serial::InstalledSettingsStore()) store->setAutoReconnect(on);
    });
}

// The board's reset and the taking back after a release.
void PreferencesWindow::buildBoardGroup(QFormLayout* lineForm) {
    resetChoice_ = new QComboBox;
    // Entries are added in the order of the enum's numbers, so the index can be stored as
    // resetChoice and cast back to it.
    for (int i = 0; i < lines::kResetChoiceCount; ++i)
        resetChoice_->addItem(
            QCoreApplication::translate("ResetSequence", lines::ResetChoiceTitle(static_cast<lines::ResetChoice>(i))));
    lineForm->addRow(QCoreApplication::translate("PreferencesWindow", "Board zurücksetzen:"), resetChoice_);
    customReset_ = new QLineEdit;
    customReset_->setMaxLength(static_cast<int>(lines::kLongestResetText));
    customReset_->setPlaceholderText(QStringLiteral("DTR=0 RTS=1 wait 100 RTS=0"));
    lineForm->addRow(QCoreApplication::translate("PreferencesWindow", "Eigene Folge:"), customReset_);
    // currentIndexChanged also reports changes made by the program. The text field is therefore
    // switched before the loading check, so that it follows the choice during a refresh too; only
    // storing is skipped then.
    connect(resetChoice_, &QComboBox::currentIndexChanged, this, [this](int index) {
        customReset_->setEnabled(index == static_cast<int>(lines::ResetChoice::Custom));
        if (loading_ || !shown_ || index < 0) return;
        TamTerminalSettings settings = shown_->terminalSettings();
        settings.resetChoice = index;
        shown_->setTerminalSettings(settings);
        preferencesChanged();
    });
    // textEdited is sent for typing only, not for setText(). That is why showBoardSettings() has
    // to set the colour of the text itself.
    connect(customReset_, &QLineEdit::textEdited, this, [this](const QString& text) {
        // Kept even while unfinished; a reset with it says what is wrong.
        customReset_->setStyleSheet(lines::ParseResetSequence(text.toStdString()) ? QString()
                                                                                  : QStringLiteral("color: red"));
        if (loading_ || !shown_) return;
        TamTerminalSettings settings = shown_->terminalSettings();
        settings.customReset = text.toStdString();
        shown_->setTerminalSettings(settings);
        preferencesChanged();
    });
    // Not a setting of the port, as the reconnect.
    autoTake_ = new QCheckBox(QCoreApplication::translate("PreferencesWindow", "Nach Freigabe automatisch übernehmen"));
    lineForm->addRow(autoTake_);
    connect(autoTake_, &QCheckBox::toggled, this, [this](bool on) {
        // As with the reconnect box, a value taken over from a controller must not go back into
        // the store.
        if (loading_) return;
        if (controller_) controller_->setAutoTake(on);
        if (auto store = serial::InstalledSettingsStore()) store->setAutoTake(on);
    });
}

// Needs a port in shown_, which it does not check, and loading_ set, because setting the index
// sends a signal that would store the settings. refresh() provides both.
void PreferencesWindow::showBoardSettings() {
    const TamTerminalSettings settings = shown_->terminalSettings();
    // A stored number outside the list is shown as its nearest entry: -1 selects the first one.
    resetChoice_->setCurrentIndex(std::clamp(settings.resetChoice, 0, lines::kResetChoiceCount - 1));
    customReset_->setText(QString::fromStdString(settings.customReset));
    // Set here as well, because an index that stays the same sends no signal and the field would
    // keep the state of the port shown before.
    customReset_->setEnabled(settings.resetChoice == static_cast<int>(lines::ResetChoice::Custom));
    customReset_->setStyleSheet(settings.customReset.empty() || lines::ParseResetSequence(settings.customReset)
                                    ? QString()
                                    : QStringLiteral("color: red"));
}

// Accepts null: the window then shows the defaults, and the two boxes below keep their last state.
// Clearing shown_ makes refresh() load everything even if the port is the same as before.
void PreferencesWindow::setController(std::shared_ptr<ZelTerminalController> controller) {
    controller_ = std::move(controller);
    shown_ = nullptr;
    if (controller_) {
        loading_ = true;
        reconnect_->setChecked(controller_->autoReconnect());
        autoTake_->setChecked(controller_->autoTake());
        loading_ = false;
    }
    refresh();
}

// The controller is told only when its own port is shown; the defaults belong to no connection.
// Remembering happens in both cases.
void PreferencesWindow::preferencesChanged() {
    if (controller_ && !showsDefaults()) controller_->serialPreferencesUpdateHandler();
    remember();
}

void PreferencesWindow::colorsChanged() {
    if (controller_ && !showsDefaults()) controller_->serialColorPrefsUpdateHandler();
    remember();
}

// Compares the pointers, not the settings: a port with the same values as the defaults is still a
// port. With nothing shown the answer is false.
bool PreferencesWindow::showsDefaults() const { return shown_ && shown_ == defaults_; }

// Later calls return the same object, which showsDefaults() relies on. It also keeps edits to the
// defaults while the window lives.
const TamSerialPortPtr& PreferencesWindow::defaultsPort() {
    // Made once the store is in place: it starts from the remembered defaults.
    if (!defaults_) defaults_ = TamSerialPort::serialPortWithDevice(DefaultsDevice());
    return defaults_;
}

void PreferencesWindow::remember() {
    // Without an installed store the change stays in the port object and is not kept beyond it.
    if (auto store = serial::InstalledSettingsStore(); store && shown_) store->rememberPort(*shown_);
}

// Has a short and a long path. While the port stays the same, only the modem lines are read, which
// is what the poll and the hook usually need. Otherwise every control is filled from the new port.
// A caller that wants the long path for the same port clears shown_ first, as setController() and
// showEvent() do.
void PreferencesWindow::refresh() {
    TamSerialPortPtr port = controller_ ? controller_->serialPort() : nullptr;
    // Without a port, the defaults for the next one are shown and edited.
    if (!port) port = defaultsPort();
    if (port == shown_ && port) {
        showModemLines();
        return;
    }
    // Must come before the calls below, since showsDefaults() and the show functions read shown_.
    shown_ = std::move(port);
    loading_ = true;
    // Switches the controls as a whole; the steps after it take some back, such as the indicators
    // for the defaults or the line settings for raw TCP. Moved further down, it would enable those
    // again.
    setControlsEnabled(shown_ != nullptr);
    // The defaults have no lines to show.
    for (auto& [i, box] : indicators_) box->setEnabled(shown_ && !showsDefaults());
    setWindowTitle(showsDefaults() ? QCoreApplication::translate("PreferencesWindow",
                                                                 "Einstellungen – Voreinstellungen für neue Anschlüsse")
                                   : QCoreApplication::translate("PreferencesWindow", "Einstellungen"));
    offerLineSettings(!shown_ || !IsRawNetworkPort(*shown_));
    if (shown_) {
        const TamSerialPort& p = *shown_;
        showSpeed();
        // The number is kept within 5 to 8 and then turned into an index: 7 bits give 7 - 5 = 2,
        // the third entry.
        dataBits_->setCurrentIndex(static_cast<int>(std::clamp(p.dataBits(), kFewestDataBits, 8u) - kFewestDataBits));
        stopBits_->setCurrentIndex(p.numberOfStopBits() > 1 ? 1 : 0);
        // A number beyond the last known parity is shown as the last entry instead of leaving the
        // list empty.
        parity_->setCurrentIndex(static_cast<int>(std::min(p.parity(), unsigned(TamSerialPortParitySpace))));
        // The list can show one kind only, so the first match wins: a port with both RTS/CTS and
        // XON/XOFF appears as RTS/CTS.
        flowControl_->setCurrentIndex(p.usesRTSCTSFlowControl()      ? FlowRTSCTS
                                      : p.usesDTRDSRFlowControl()    ? FlowDTRDSR
                                      : p.usesDCDOutputFlowControl() ? FlowDCD
                                      : p.usesXonXoffFlowControl()   ? FlowXonXoff
                                                                     : FlowNone);
        showTerminalSettings();
        showBoardSettings();
    }
    showModemLines();
    loading_ = false;
}

void PreferencesWindow::showEvent(QShowEvent* event) {
    DesktopWindow::showEvent(event);
    // Settings may have changed while hidden (command line, another window).
    shown_ = nullptr;
    refresh();
    // The refresh may have grown the panel, and the window with it.
    keepOnScreen();
    // Polling runs only while the window is visible; hideEvent() stops it.
    poll_->start();
}

// Children are placed from the bottom, so another height of the content area moves the panel's
// position even though its size is fixed.
void PreferencesWindow::resizeEvent(QResizeEvent* event) {
    DesktopWindow::resizeEvent(event);
    // The controls fill the content area from its top left.
    if (panel_) placePanel();
}

void PreferencesWindow::hideEvent(QHideEvent* event) {
    poll_->stop();
    DesktopWindow::hideEvent(event);
}

void PreferencesWindow::showSpeed() {
    // Sets the text rather than an index, so a rate missing from the list is shown as well.
    if (shown_) speed_->setEditText(QString::number(shown_->baudRate()));
}

void PreferencesWindow::speedEntered() {
    if (loading_ || !shown_) return;
    bool ok = false;
    const qulonglong rate = speed_->currentText().toULongLong(&ok);
    // Zero and anything above 32 bits are refused here; the cast below would otherwise cut a
    // number like 9999999999 down to a different rate.
    if (ok && rate > 0 && rate <= std::numeric_limits<uint32_t>::max()) {
        if (rate != shown_->baudRate()) {
            shown_->setBaudRate(static_cast<uint32_t>(rate));
            preferencesChanged();
        }
    }
    showSpeed();  // an unusable entry shows the speed in use again
}

// Going from RTS/CTS to DTR/DSR switches XON/XOFF, RTS/CTS and DCD off and then DTR/DSR on, so two
// kinds are never on together on the way. FlowNone matches none of the comparisons and leaves all
// four off.
void PreferencesWindow::setFlowControl(int choice) {
    if (loading_ || !shown_ || choice < 0) return;
    // Switch the old one off before the new one on: each change reopens an open port.
    const bool rtscts = choice == FlowRTSCTS, dtrdsr = choice == FlowDTRDSR, dcd = choice == FlowDCD;
    shown_->setUsesXonXoffFlowControl(choice == FlowXonXoff);  // at once, no reopen
    if (!rtscts) shown_->setUsesRTSCTSFlowControl(false);
    if (!dtrdsr) shown_->setUsesDTRDSRFlowControl(false);
    if (!dcd) shown_->setUsesDCDOutputFlowControl(false);
    if (rtscts) shown_->setUsesRTSCTSFlowControl(true);
    if (dtrdsr) shown_->setUsesDTRDSRFlowControl(true);
    if (dcd) shown_->setUsesDCDOutputFlowControl(true);
    preferencesChanged();
}

// The indicators have no handler connected, so this can run without loading_, as the short path of
// refresh() does. Without a port they are cleared.
void PreferencesWindow::showModemLines() {
    for (auto& [i, box] : indicators_) box->setChecked(shown_ && (shown_.get()->*i->get)());
}

// Leaves out reconnect_ and autoTake_, which work without a port, and customReset_, whose state
// depends on the chosen reset and is set in showBoardSettings().
void PreferencesWindow::setControlsEnabled(bool enabled) {
    for (QComboBox* combo : {speed_, dataBits_, stopBits_, parity_, flowControl_, fontColor_, backgroundColor_,
                             emulation_, charset_, screenSize_})
        combo->setEnabled(enabled);
    historyLines_->setEnabled(enabled);
    original_->setEnabled(enabled);
    resetChoice_->setEnabled(enabled);
    for (auto& [s, box] : switches_) box->setEnabled(enabled);
    for (auto& [i, box] : indicators_) box->setEnabled(enabled);
}

// A path that does not parse as a network address gives false, and so does a network address of
// another kind: those ports keep their line settings.
bool IsRawNetworkPort(const TamSerialPort& port) {
    const auto address = zel::net::ParseNetworkAddress(port.path());
    return address && address->kind == zel::net::NetworkKind::RawTcp;
}

void PreferencesWindow::offerLineSettings(bool offered) {
    // A raw TCP stream carries bytes only: the far end sets its own line.
    const QString why = offered
                            ? QString()
                            : QCoreApplication::translate("PreferencesWindow",
                                                          "Ein TCP-Anschluss überträgt nur die Bytes: Geschwindigkeit, "
                                                          "Datenbits, Stoppbits, Parität und Flusskontrolle stellt die "
                                                          "Gegenstelle ein");
    // Only ever disables; enabling is left to setControlsEnabled(), which has to run first. The
    // tooltip is set in both cases, so the explanation disappears when a port with a line of its
    // own follows.
    for (QComboBox* combo : {speed_, dataBits_, stopBits_, parity_, flowControl_}) {
        if (!offered) combo->setEnabled(false);
        combo->setToolTip(why);
    }
}

QSize PreferencesWindow::panelSize() const { return panel_->size(); }

void PreferencesWindow::placePanel() {
    const double width = panel_->width(), height = panel_->height();
    // The vertical position counts from the bottom, so the difference of the heights puts the
    // panel at the top: with a content height of 400 and a panel of 300 it starts at 100.
    placeChild(panel_, Rect{0, double(contentHeight()) - height, width, height});
}

// Compares with the text as shown, so the label has to be given in the language the program runs
// in. Searches the boxes of kSwitches only and returns null when none matches.
QCheckBox* PreferencesWindow::checkBox(const QString& label) const {
    for (auto& [s, box] : switches_)
        if (box->text() == label) return box;
    return nullptr;
}

// Takes the name of the line as written in kIndicators, which is the same in every language; null
// when there is no such line.
QCheckBox* PreferencesWindow::indicator(const QString& line) const {
    for (auto& [i, box] : indicators_)
        if (box->text() == line) return box;
    return nullptr;
}

}  // namespace zel::qt
