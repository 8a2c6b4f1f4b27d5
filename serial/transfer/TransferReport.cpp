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
constexpr std::string_view kComplete = "Transfer complete";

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

} // namespace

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

void TransferReport::startFile(std::string name) {
    if (!current_.empty()) earlierBytes_ += std::max(fileBytes_, fileSize_);
    current_ = std::move(name);
    started_.push_back(current_);
    fileBytes_ = fileSize_ = 0;
}

void TransferReport::line(std::string_view text) {
    for (std::string_view start : kFileStarts)
        if (text.starts_with(start)) {
            startFile(std::string(trimmed(text.substr(start.size()))));
            return;
        }
    for (std::string_view count : kByteCounts) {
        const size_t at = text.find(count);
        if (at == std::string_view::npos) continue;
        std::string_view rest = text.substr(at + count.size());
        uint64_t done = 0, size = 0;
        if (!takeNumber(rest, done)) return;
        fileBytes_ = done;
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
