// SPDX-License-Identifier: GPL-3.0-or-later
#include "serial/transfer/TransferReport.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <utility>

namespace {

// Without an end of line, a report this long is cut (a far end's garbage
// echoed in a message must not grow the buffer).
constexpr size_t kLongestLine = 4096;

// Phrases of lrzsz's messages and what they mean, most telling first: a
// transfer that timed out several times and then gave up reports the timeout.
struct FailurePhrase {
    std::string_view Phrase;
    TransferFailure Failure;
};
constexpr std::array<FailurePhrase, 13> kFailurePhrases = {{
    {"Canceled", TransferFailure::CancelledByFarEnd},
    {"Cancelled", TransferFailure::CancelledByFarEnd},
    {"got ZCAN", TransferFailure::CancelledByFarEnd},
    {"No space left", TransferFailure::NoSpace},
    {"exists", TransferFailure::FileExists},
    {"skipped", TransferFailure::FileExists},
    {"got ZSKIP", TransferFailure::FileExists},
    {"TIMEOUT", TransferFailure::Timeout},
    {"Timeout", TransferFailure::Timeout},
    {"Retry Count Exceeded", TransferFailure::TooManyErrors},
    {"Garbage count exceeded", TransferFailure::TooManyErrors},
    {"out of sync", TransferFailure::TooManyErrors},
    {"Sync Error", TransferFailure::TooManyErrors},
}};

int rank(TransferFailure failure) {
    for (size_t i = 0; i < kFailurePhrases.size(); ++i)
        if (kFailurePhrases[i].Failure == failure) return static_cast<int>(i);
    return static_cast<int>(kFailurePhrases.size());
}

constexpr std::array<std::string_view, 2> kFileStarts = {"Sending: ", "Receiving: "};
constexpr std::array<std::string_view, 2> kByteCounts = {"Bytes Sent:", "Bytes received:"};
// XMODEM's and YMODEM's senders count 128-byte sectors ("Xmodem
// sectors/kbytes sent:  16/ 2k"); their receivers count blocks modulo 256
// ("Blocks received: 17"), which only tells that the transfer moves.
constexpr std::string_view kSectorCount = "sectors/kbytes sent:";
constexpr uint64_t kSectorBytes = 128;
constexpr std::string_view kBlockCount = "Blocks received:";
constexpr std::string_view kComplete = "Transfer complete";

// lrzsz's messages for a file it leaves out: the receiver's ("file exists,
// skipped: NAME", "rz: cannot open NAME: REASON") and the sender's ("sz:
// skipped: PATH" when the far end declined it).
constexpr std::string_view kExistsSkipped = "file exists, skipped: ";
constexpr std::string_view kCannotOpen = "cannot open ";
constexpr std::string_view kSenderSkipped = "skipped: ";
constexpr std::string_view kNameTooLong = "File name too long";

bool isPlainName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos;
}

uint64_t saturatingAdd(uint64_t a, uint64_t b) { return b > UINT64_MAX - a ? UINT64_MAX : a + b; }
uint64_t saturatingMultiply(uint64_t a, uint64_t b) { return b != 0 && a > UINT64_MAX / b ? UINT64_MAX : a * b; }

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// A number at the start of text after blanks; text moves past it.
bool takeNumber(std::string_view& text, uint64_t& value) {
    text = trimmed(text);
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc()) return false;
    text.remove_prefix(static_cast<size_t>(end - text.data()));
    return true;
}

}  // namespace

void TransferReport::feed(std::string_view bytes) {
    for (char c : bytes) {
        if (c == '\r' || c == '\n') {
            if (!partial_.empty()) line(partial_);
            partial_.clear();
        } else if (partial_.size() < kLongestLine) {
            partial_ += c;
        }
    }
}

void TransferReport::noteCount(uint64_t& count, uint64_t value) {
    if (value != count) ++moves_;
    count = value;
}

void TransferReport::startFile(std::string name) {
    ++moves_;
    if (!current_.empty()) earlierBytes_ = saturatingAdd(earlierBytes_, std::max(fileBytes_, fileSize_));
    current_ = std::move(name);
    started_.push_back(current_);
    fileBytes_ = fileSize_ = 0;
}

void TransferReport::noteSkip(std::string_view text) {
    SkippedFile skip;
    if (const size_t at = text.find(kExistsSkipped); at != std::string_view::npos) {
        // The receiver's folder is new: only this batch made the name.
        skip.Name = std::string(text.substr(at + kExistsSkipped.size()));
        skip.Why = isPlainName(skip.Name) ? TransferSkip::SameNameAgain : TransferSkip::NotAPlainName;
    } else if (const size_t open = text.find(kCannotOpen); open != std::string_view::npos) {
        std::string_view rest = text.substr(open + kCannotOpen.size());
        const size_t colon = rest.rfind(": ");
        const std::string_view reason = colon == std::string_view::npos ? "" : rest.substr(colon + 2);
        skip.Name = std::string(rest.substr(0, colon));
        skip.Why = reason == kNameTooLong    ? TransferSkip::NameTooLong
                   : !isPlainName(skip.Name) ? TransferSkip::NotAPlainName
                                             : TransferSkip::CannotCreate;
    } else if (const size_t skipped = text.find(kSenderSkipped); skipped != std::string_view::npos) {
        skip.Name = std::string(text.substr(skipped + kSenderSkipped.size()));
        skip.Why = TransferSkip::FarEndSkipped;
    } else {
        return;
    }
    ++moves_;
    if (skipped_.size() < kMostSkipped)
        skipped_.push_back(std::move(skip));
    else
        ++moreSkipped_;
}

void TransferReport::line(std::string_view text) {
    noteSkip(text);
    for (std::string_view start : kFileStarts)
        if (text.starts_with(start)) {
            // A batch sender ends with an empty name.
            if (const std::string_view name = trimmed(text.substr(start.size())); !name.empty())
                startFile(std::string(name));
            return;
        }
    if (const size_t at = text.find(kSectorCount); at != std::string_view::npos) {
        std::string_view rest = text.substr(at + kSectorCount.size());
        if (uint64_t sectors = 0; takeNumber(rest, sectors))
            noteCount(fileBytes_, saturatingMultiply(sectors, kSectorBytes));
        return;
    }
    if (const size_t at = text.find(kBlockCount); at != std::string_view::npos) {
        // The count may be negative at the end: any change is a move.
        if (std::string_view rest = trimmed(text.substr(at + kBlockCount.size())); rest != lastBlock_) {
            lastBlock_ = std::string(rest.substr(0, 32));
            ++moves_;
        }
        return;
    }
    for (std::string_view count : kByteCounts) {
        const size_t at = text.find(count);
        if (at == std::string_view::npos) continue;
        std::string_view rest = text.substr(at + count.size());
        uint64_t done = 0, size = 0;
        if (!takeNumber(rest, done)) return;
        noteCount(fileBytes_, done);
        if (!rest.empty() && rest.front() == '/') {
            rest.remove_prefix(1);
            if (takeNumber(rest, size)) fileSize_ = size;
        }
        return;
    }
    if (text.find(kComplete) != std::string_view::npos) complete_ = true;
    for (const FailurePhrase& phrase : kFailurePhrases)
        if (text.find(phrase.Phrase) != std::string_view::npos) {
            if (rank(phrase.Failure) < rank(failure_)) failure_ = phrase.Failure;
            return;
        }
}
