// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reads what an lrzsz program reports on standard error: the file it works
// on, the bytes done of how many, whether it moves, and the reason of a
// failure. Lines end in CR (progress) or LF; a line may arrive in pieces.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum class TransferFailure {
    None,
    Timeout,            // the far end stopped answering
    TooManyErrors,      // retries or garbage exceeded
    CancelledByFarEnd,  // the far end sent the cancel sequence
    FileExists,         // the receiver refused to replace a file
    NoSpace,            // the disk is full
};

// Why lrzsz left a file out, from its messages.
enum class TransferSkip {
    NotAPlainName,  // ".", "..", empty, or with a folder
    SameNameAgain,  // a file of that name came earlier in the same batch
    NameTooLong,    // longer than the file system takes
    CannotCreate,   // the file could not be made for another reason
    FarEndSkipped,  // sending: the far end's receiver declined it
};

struct SkippedFile {
    std::string Name;  // as the far end or lrzsz gave it: not safe to show as is
    TransferSkip Why = TransferSkip::CannotCreate;
};

class TransferReport {
public:
    void feed(std::string_view bytes);

    // The file worked on now, and each one started so far in order.
    const std::string& currentFile() const { return current_; }
    const std::vector<std::string>& startedFiles() const { return started_; }
    // Bytes of the current file done, and its size (0: not told).
    uint64_t fileBytes() const { return fileBytes_; }
    uint64_t fileSize() const { return fileSize_; }
    // Bytes of every file finished before the current one.
    uint64_t earlierBytes() const { return earlierBytes_; }
    bool completeReported() const { return complete_; }
    // Grows whenever the report shows the transfer moving (a file started,
    // a count changed); messages of retries and timeouts do not count.
    uint64_t moves() const { return moves_; }
    // The most telling failure seen so far.
    TransferFailure failure() const { return failure_; }
    // The files left out, the first kMostSkipped of them, and how many more.
    const std::vector<SkippedFile>& skipped() const { return skipped_; }
    uint64_t moreSkipped() const { return moreSkipped_; }
    static constexpr size_t kMostSkipped = 1000;

private:
    void line(std::string_view text);
    void startFile(std::string name);
    void noteCount(uint64_t& count, uint64_t value);
    void noteSkip(std::string_view text);

    std::string partial_;
    std::string current_;
    std::vector<std::string> started_;
    uint64_t fileBytes_ = 0, fileSize_ = 0, earlierBytes_ = 0;
    uint64_t moves_ = 0;
    std::string lastBlock_;
    bool complete_ = false;
    TransferFailure failure_ = TransferFailure::None;
    std::vector<SkippedFile> skipped_;
    uint64_t moreSkipped_ = 0;
};
