// SPDX-License-Identifier: GPL-3.0-or-later
#include "serial/transfer/TransferTexts.h"

#include "serial/transfer/ReceivedFiles.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace {

struct FailureText {
    TransferFailure Failure;
    const char* Text;
};
constexpr std::array<FailureText, 6> kFailureTexts = {{
    {TransferFailure::None, "Übertragung fehlgeschlagen."},
    {TransferFailure::Timeout, "Übertragung fehlgeschlagen: Zeitüberschreitung, die Gegenseite antwortet nicht."},
    {TransferFailure::TooManyErrors, "Übertragung fehlgeschlagen: zu viele Fehler auf der Leitung."},
    {TransferFailure::CancelledByFarEnd, "Übertragung fehlgeschlagen: von der Gegenseite abgebrochen."},
    {TransferFailure::FileExists, "Übertragung fehlgeschlagen: Die Datei gibt es auf der Gegenseite schon."},
    {TransferFailure::NoSpace, "Übertragung fehlgeschlagen: Auf dem Datenträger ist kein Platz mehr."},
}};

struct SkipText {
    TransferSkip Why;
    const char* Text;
};
constexpr std::array<SkipText, 5> kSkipTexts = {{
    {TransferSkip::NotAPlainName, "kein zulässiger Dateiname"},
    {TransferSkip::SameNameAgain, "der Name kam in dieser Sendung schon vor"},
    {TransferSkip::NameTooLong, "der Name ist zu lang"},
    {TransferSkip::CannotCreate, "die Datei kann nicht angelegt werden"},
    {TransferSkip::FarEndSkipped, "von der Gegenseite abgelehnt"},
}};

std::string skipText(TransferSkip why) {
    for (const SkipText& text : kSkipTexts)
        if (text.Why == why) return text.Text;
    return kSkipTexts.back().Text;
}

std::string quoted(const std::string& name) { return "„" + ShownName(name) + "“"; }

std::string baseName(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos || slash + 1 == path.size() ? path : path.substr(slash + 1);
}

}  // namespace

std::string TransferFailureText(TransferFailure failure) {
    for (const FailureText& text : kFailureTexts)
        if (text.Failure == failure) return text.Text;
    return kFailureTexts[0].Text;
}

std::string TransferSecondsText(double seconds) {
    if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
    char text[32];
    // As many places as show a short transfer's time at all.
    std::snprintf(text, sizeof text, seconds < 0.1 ? "%.3f" : seconds < 1 ? "%.2f" : "%.1f", seconds);
    std::string t = text;
    std::replace(t.begin(), t.end(), '.', ',');
    return t;
}

std::string TransferSuccessText(const std::vector<std::string>& names, uint64_t bytes, double seconds) {
    return "Übertragung beendet: " + NameList(names) + ", " + std::to_string(bytes) + " Bytes in " +
           TransferSecondsText(seconds) + " s";
}

std::string TooLittleRoomText(uint64_t keep, bool started) {
    const std::string amount = std::to_string(keep >> 20) + " MiB";
    return started ? "Übertragung abgebrochen: Auf dem Datenträger blieben weniger als " + amount + " frei."
                   : "Dateiübertragung nicht möglich: Auf dem Datenträger sind weniger als " + amount + " frei.";
}

std::string ShownName(const std::string& name) {
    std::string shown = SafeFileName(name);
    if (shown.size() <= kShownNameBytes) return shown;
    // Cut at the start of a character.
    size_t cut = kShownNameBytes;
    while (cut > 0 && (static_cast<unsigned char>(shown[cut]) & 0xC0) == 0x80) --cut;
    return shown.substr(0, cut) + "…";
}

std::string NameList(const std::vector<std::string>& names) {
    std::string text;
    for (size_t i = 0; i < names.size() && i < kShownNames; ++i) text += (i ? ", " : "") + ShownName(names[i]);
    if (names.size() > kShownNames) text += " und " + std::to_string(names.size() - kShownNames) + " weitere";
    return text;
}

std::string TransferOutcomeText(const TransferOutcome& o) {
    const bool leftOut = !o.Skipped.empty() || o.MoreSkipped > 0;
    std::string text;
    if (!o.Files.empty()) {
        text = TransferSuccessText(o.Files, o.Bytes, o.Seconds);
        if (leftOut) text.replace(0, std::string_view("Übertragung beendet").size(), "Übertragung unvollständig");
        if (o.Receiving) text += ", gespeichert in " + quoted(o.Folder);
        if (!o.Renamed.empty())
            text += ". Geänderte Namen: " + NameList(o.Renamed) +
                    " (Steuerzeichen und ungültige Zeichen durch „_“ ersetzt, „-“ am Anfang durch „_-“)";
        if (!leftOut) return text;
        text += ". ";
    } else {
        text = "Übertragung fehlgeschlagen: ";
    }
    text += o.Receiving ? "Nicht empfangen: " : "Nicht übertragen: ";
    for (size_t i = 0; i < o.Skipped.size() && i < kShownNames; ++i)
        text += (i ? ", " : "") + quoted(o.Receiving ? o.Skipped[i].Name : baseName(o.Skipped[i].Name)) + " (" +
                skipText(o.Skipped[i].Why) + ")";
    const uint64_t more = o.MoreSkipped + (o.Skipped.size() > kShownNames ? o.Skipped.size() - kShownNames : 0);
    if (more > 0) text += " und " + std::to_string(more) + " weitere";
    return text + ".";
}
