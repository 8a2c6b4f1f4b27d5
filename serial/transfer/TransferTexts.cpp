// SPDX-License-Identifier: GPL-3.0-or-later
#include "serial/transfer/TransferTexts.h"

#include "platform/Translate.h"
#include "serial/transfer/ReceivedFiles.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace {

// Builds the German sentences that tell how a transfer ended. Two tables turn failure and skip
// reasons into texts, and TransferOutcomeText puts a whole message together from files, renamed
// files and files left out. Names pass through ShownName, which cleans and shortens each, and
// lists stop after kShownNames entries and count the rest. Texts are translated when used, not
// when the tables are made.
struct FailureText {
    TransferFailure Failure;
    const char* Text;
};
// None must stay in the first row: TransferFailureText falls back on it for a value without a row.
constexpr std::array<FailureText, 6> kFailureTexts = {{
    {TransferFailure::None, QT_TRANSLATE_NOOP("TransferTexts", "Übertragung fehlgeschlagen.")},
    {TransferFailure::Timeout,
     QT_TRANSLATE_NOOP("TransferTexts",
                       "Übertragung fehlgeschlagen: Zeitüberschreitung, die Gegenseite antwortet nicht.")},
    {TransferFailure::TooManyErrors,
     QT_TRANSLATE_NOOP("TransferTexts", "Übertragung fehlgeschlagen: zu viele Fehler auf der Leitung.")},
    {TransferFailure::CancelledByFarEnd,
     QT_TRANSLATE_NOOP("TransferTexts", "Übertragung fehlgeschlagen: von der Gegenseite abgebrochen.")},
    {TransferFailure::FileExists,
     QT_TRANSLATE_NOOP("TransferTexts", "Übertragung fehlgeschlagen: Die Datei gibt es auf der Gegenseite schon.")},
    {TransferFailure::NoSpace,
     QT_TRANSLATE_NOOP("TransferTexts", "Übertragung fehlgeschlagen: Auf dem Datenträger ist kein Platz mehr.")},
}};

// Text is a fragment that TransferOutcomeText sets in brackets after the name, hence no capital
// and no full stop.
struct SkipText {
    TransferSkip Why;
    const char* Text;
};
constexpr std::array<SkipText, 5> kSkipTexts = {{
    {TransferSkip::NotAPlainName, QT_TRANSLATE_NOOP("TransferTexts", "kein zulässiger Dateiname")},
    {TransferSkip::SameNameAgain, QT_TRANSLATE_NOOP("TransferTexts", "der Name kam in dieser Sendung schon vor")},
    {TransferSkip::NameTooLong, QT_TRANSLATE_NOOP("TransferTexts", "der Name ist zu lang")},
    {TransferSkip::CannotCreate, QT_TRANSLATE_NOOP("TransferTexts", "die Datei kann nicht angelegt werden")},
    {TransferSkip::FarEndSkipped, QT_TRANSLATE_NOOP("TransferTexts", "von der Gegenseite abgelehnt")},
}};

std::string skipText(TransferSkip why) {
    for (const SkipText& text : kSkipTexts)
        if (text.Why == why) return zel::translate("TransferTexts", text.Text);
    // A reason without a row gets the text of the last one, so a new TransferSkip value needs its
    // own row.
    return zel::translate("TransferTexts", kSkipTexts.back().Text);
}

std::string quoted(const std::string& name) {
    return zel::fillIn(zel::translate("TransferTexts", "„%1“"), {ShownName(name)});
}

// text: %1 the names, %2 the bytes, %3 the seconds.
std::string successText(const char* text, const std::vector<std::string>& names, uint64_t bytes, double seconds) {
    // Only a pointer arrives here, so the caller has to mark the literal with QT_TRANSLATE_NOOP
    // for it to be found for translation.
    return zel::fillIn(zel::translate("TransferTexts", text),
                       {NameList(names), std::to_string(bytes), TransferSecondsText(seconds)});
}

std::string baseName(const std::string& path) {
    const size_t slash = path.rfind('/');
    // "/home/x/a.txt" gives "a.txt"; a path ending in a slash stays whole, as the part after it
    // would be empty.
    return slash == std::string::npos || slash + 1 == path.size() ? path : path.substr(slash + 1);
}

}  // namespace

std::string TransferFailureText(TransferFailure failure) {
    for (const FailureText& text : kFailureTexts)
        if (text.Failure == failure) return zel::translate("TransferTexts", text.Text);
    return zel::translate("TransferTexts", kFailureTexts[0].Text);
}

std::string TransferSecondsText(double seconds) {
    // NaN fails both comparisons below and would be printed as such.
    if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
    char text[32];
    // As many places as show a short transfer's time at all.
    std::snprintf(text, sizeof text, seconds < 0.1 ? "%.3f" : seconds < 1 ? "%.2f" : "%.1f", seconds);
    std::string t = text;
    // 0.05 ends as "0,050", 0.25 as "0,25" and 12.34 as "12,3".
    std::replace(t.begin(), t.end(), '.', ',');
    return t;
}

std::string TransferSuccessText(const std::vector<std::string>& names, uint64_t bytes, double seconds) {
    return successText(QT_TRANSLATE_NOOP("TransferTexts", "Übertragung beendet: %1, %2 Bytes in %3 s"), names, bytes,
                       seconds);
}

std::string TooLittleRoomText(uint64_t keep, bool started) {
    // Bytes to whole MiB, rounded down: 67108864 gives 64.
    const std::string amount = std::to_string(keep >> 20);
    return zel::fillIn(
        started ? zel::translate("TransferTexts",
                                 "Übertragung abgebrochen: Auf dem Datenträger blieben weniger als %1 MiB frei.")
                : zel::translate("TransferTexts",
                                 "Dateiübertragung nicht möglich: Auf dem Datenträger sind weniger als %1 MiB frei."),
        {amount});
}

std::string ShownName(const std::string& name) {
    std::string shown = SafeFileName(name);
    // The limit counts bytes of the cleaned name, not characters. Past this line the name is
    // longer than the limit, so reading the byte at the cut is within bounds.
    if (shown.size() <= kShownNameBytes) return shown;
    // Cut at the start of a character.
    size_t cut = kShownNameBytes;
    while (cut > 0 && (static_cast<unsigned char>(shown[cut]) & 0xC0) == 0x80) --cut;
    // If the limit falls on the second byte of an "ü", the cut has moved back one byte and the
    // whole letter is left out instead of half of it. The ellipsis comes on top of the limit.
    return shown.substr(0, cut) + "…";
}

// Empty for no names, which the progress figures then show as a dash. With two names more than
// kShownNames the text ends in " und 2 weitere".
std::string NameList(const std::vector<std::string>& names) {
    std::string text;
    for (size_t i = 0; i < names.size() && i < kShownNames; ++i) text += (i ? ", " : "") + ShownName(names[i]);
    if (names.size() > kShownNames)
        text += zel::fillIn(zel::translate("TransferTexts", " und %1 weitere"),
                            {std::to_string(names.size() - kShownNames)});
    return text;
}

// Has three shapes: all files went over, some did, or none did. The last two go on to list what
// was left out, so a call without files needs at least one skipped entry.
std::string TransferOutcomeText(const TransferOutcome& o) {
    // Both are checked, since the list is bounded and the count holds what did not fit.
    const bool leftOut = !o.Skipped.empty() || o.MoreSkipped > 0;
    std::string text;
    if (!o.Files.empty()) {
        text = leftOut
                   ? successText(QT_TRANSLATE_NOOP("TransferTexts", "Übertragung unvollständig: %1, %2 Bytes in %3 s"),
                                 o.Files, o.Bytes, o.Seconds)
                   : TransferSuccessText(o.Files, o.Bytes, o.Seconds);
        if (o.Receiving)
            text += zel::fillIn(zel::translate("TransferTexts", ", gespeichert in %1"), {quoted(o.Folder)});
        // Tells the user why a file on disk is not called what the far end sent.
        if (!o.Renamed.empty())
            text += zel::fillIn(zel::translate("TransferTexts", ". Geänderte Namen: %1 (Steuerzeichen und ungültige "
                                                                "Zeichen durch „_“ ersetzt, „-“ am Anfang durch „_-“)"),
                                {NameList(o.Renamed)});
        // A complete transfer ends here, without the closing full stop that the list of skipped
        // files gets.
        if (!leftOut) return text;
        text += ". ";
    } else {
        text = zel::translate("TransferTexts", "Übertragung fehlgeschlagen: ");
    }
    text += o.Receiving ? zel::translate("TransferTexts", "Nicht empfangen: ")
                        : zel::translate("TransferTexts", "Nicht übertragen: ");
    // A sender's report names local paths, of which the last part is enough. A received name is
    // kept whole, because a folder in it may be the very reason it was refused.
    for (size_t i = 0; i < o.Skipped.size() && i < kShownNames; ++i)
        text += (i ? ", " : "") + quoted(o.Receiving ? o.Skipped[i].Name : baseName(o.Skipped[i].Name)) + " (" +
                skipText(o.Skipped[i].Why) + ")";
    // Adds the entries listed but not shown to those never listed: 1000 in Skipped and 5 in
    // MoreSkipped give 1005 less kShownNames.
    const uint64_t more = o.MoreSkipped + (o.Skipped.size() > kShownNames ? o.Skipped.size() - kShownNames : 0);
    if (more > 0) text += zel::fillIn(zel::translate("TransferTexts", " und %1 weitere"), {std::to_string(more)});
    return text + ".";
}
