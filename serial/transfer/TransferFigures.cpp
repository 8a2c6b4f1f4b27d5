// SPDX-License-Identifier: GPL-3.0-or-later
#include "serial/transfer/TransferFigures.h"

#include "platform/Translate.h"

#include "serial/transfer/TransferTexts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Turns a transfer's progress or its result into the texts and the percentage a dialog shows. Both
// forms of FiguresOf share the helpers for name, speed and time, so running and final figures read
// alike; they differ in how the byte line and the percentage come about. Nothing is kept between
// calls.
constexpr double kKiB = 1024.0;
constexpr double kSecondsPerMinute = 60.0;
constexpr const char* kUnknown = "–";

// A locale that already prints a comma leaves nothing to replace.
std::string withComma(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    std::string t = text;
    std::replace(t.begin(), t.end(), '.', ',');
    return t;
}

std::string fileText(const std::string& names) {
    return zel::fillIn(zel::translate("TransferFigures", "Datei: %1"), {names.empty() ? kUnknown : names});
}

std::string speedText(uint64_t bytes, double seconds) {
    const char* text = QT_TRANSLATE_NOOP("TransferFigures", "Geschwindigkeit: %1");
    // Written as a negation so that NaN is caught too; zero seconds must not reach the division
    // below.
    if (bytes == 0 || !(seconds > 0) || !std::isfinite(seconds))
        return zel::fillIn(zel::translate("TransferFigures", text), {kUnknown});
    // An average over all the seconds given: 3145728 bytes in 2 s make "1,5 MiB/s".
    return zel::fillIn(zel::translate("TransferFigures", text),
                       {ByteAmountText(static_cast<double>(bytes) / seconds) + "/s"});
}

std::string timeText(double seconds) {
    // NaN and infinity would fail the minute test and reach the integer cast, which is undefined
    // for them.
    if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
    const char* time = QT_TRANSLATE_NOOP("TransferFigures", "Zeit: %1");
    if (seconds < kSecondsPerMinute)
        return zel::fillIn(zel::translate("TransferFigures", time), {TransferSecondsText(seconds) + " s"});
    // Fractions are dropped and minutes run on past 59: 65.9 s gives "1:05", 3700 s gives "61:40".
    const auto whole = static_cast<unsigned long long>(seconds);
    char text[32];
    std::snprintf(text, sizeof text, "%llu:%02llu", whole / 60, whole % 60);
    return zel::fillIn(zel::translate("TransferFigures", time), {text});
}

}  // namespace

std::string ByteAmountText(double bytes) {
    if (!std::isfinite(bytes) || bytes < 0) bytes = 0;
    if (bytes < kKiB) return std::to_string(static_cast<unsigned long long>(bytes)) + " Bytes";
    if (bytes < kKiB * kKiB) return withComma(bytes / kKiB) + " KiB";
    // The largest unit, so 5 GiB read "5120,0 MiB".
    return withComma(bytes / kKiB / kKiB) + " MiB";
}

TransferFigures FiguresOf(const TransferProgress& p) {
    TransferFigures figures;
    figures.File = fileText(p.File);
    figures.Bytes = ByteAmountText(static_cast<double>(p.Bytes));
    if (p.Total > 0) {
        // Rounded down, so 999 of 1000 bytes are still 99; capped because more bytes than
        // announced may be counted.
        figures.Percent = static_cast<int>(std::min<uint64_t>(100, p.Bytes * 100 / p.Total));
        figures.Bytes =
            zel::fillIn(zel::translate("TransferFigures", "%1 von %2 (%3 %)"),
                        {figures.Bytes, ByteAmountText(static_cast<double>(p.Total)), std::to_string(figures.Percent)});
    }
    figures.Speed = speedText(p.Bytes, p.Seconds);
    figures.Time = timeText(p.Seconds);
    return figures;
}

TransferFigures FiguresOf(const TransferResult& result) {
    TransferFigures figures;
    figures.File = fileText(NameList(result.Files));
    figures.Bytes = result.Message;
    figures.Speed = speedText(result.Bytes, result.Seconds);
    figures.Time = timeText(result.Seconds);
    // Otherwise it stays -1, however much was transferred.
    if (result.Succeeded) figures.Percent = 100;
    return figures;
}
