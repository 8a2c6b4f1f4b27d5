// SPDX-License-Identifier: GPL-3.0-or-later
// A capture that cannot write any more stops and says so once: the disk is
// full, or its file or folder was deleted while it ran (the bytes would go
// into a file nobody can open).
#include "serial/controller/ReceiveCapture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

using zel::serial::CaptureReceived;
using zel::serial::ReceiveCaptureOn;
using zel::serial::SetCaptureFailureListener;
using zel::serial::SetReceiveCapture;
using zel::serial::SetSendCapture;

namespace {

// Taking the capture function as a pointer lets the same lines drive both directions. The span
// covers the string's bytes without a terminating zero.
void put(const std::string& bytes, void (*capture)(std::span<const uint8_t>)) {
    capture(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

class CaptureFailureTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id in the name keeps test processes that run side by side out of each
        // other's folder.
        folder = std::filesystem::temp_directory_path() / ("zel-capture-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        // The listener keeps a pointer to this fixture, so TearDown must unset it before the
        // fixture is destroyed.
        SetCaptureFailureListener([this](const std::string& message) {
            std::lock_guard lock(mutex);
            messages.push_back(message);
        });
    }
    void TearDown() override {
        // Unset first, so that switching the captures off and deleting the folder below cannot add
        // a message.
        SetCaptureFailureListener({});
        SetReceiveCapture("");
        SetSendCapture("");
        std::filesystem::remove_all(folder);
    }
    // Hands out a copy made under the lock, so the checks can walk it without holding the mutex.
    std::vector<std::string> told() {
        std::lock_guard lock(mutex);
        return messages;
    }

    std::string folder;
    std::mutex mutex;
    std::vector<std::string> messages;
};

TEST_F(CaptureFailureTest, ACaptureThatCannotWriteStopsAndTellsOnce) {
    // Opening /dev/full works and writing to it fails with "no space left". In the other case
    // writes to the open but deleted file would still succeed on POSIX, so a write error alone
    // cannot reveal it.
    const struct {
        const char* what;
        std::string file;
        bool deleteFolder;
        const char* reason;
    } cases[] = {
        {"disk full", "/dev/full", false, "kein Platz mehr"},
        {"folder deleted", folder + "/sub/cap", true, "gelöscht"},
    };
    for (const auto& c : cases) {
        messages.clear();
        std::filesystem::create_directories(folder + "/sub");
        using Setter = bool (*)(const std::string&);
        using Appender = void (*)(std::span<const uint8_t>);
        // The flag marks the receiving direction, whose state can be asked with ReceiveCaptureOn;
        // for sending, the number of messages has to do.
        for (auto [set, capture, on] :
             {std::tuple<Setter, Appender, bool>{SetReceiveCapture, CaptureReceived, true},
              std::tuple<Setter, Appender, bool>{SetSendCapture, zel::serial::CaptureSent, false}}) {
            ASSERT_TRUE(set(c.file)) << c.what;
            put("vorher", capture);
            if (c.deleteFolder) std::filesystem::remove_all(folder + "/sub");
            put("danach", capture);
            // A further write after the failure must not produce a second message.
            put("noch einmal", capture);
            if (on) EXPECT_FALSE(ReceiveCaptureOn()) << c.what;
            set("");
            // The next direction opens the same path, so the deleted folder has to exist again.
            std::filesystem::create_directories(folder + "/sub");
        }
        const std::vector<std::string> said = told();
        ASSERT_EQ(said.size(), 2u) << c.what;  // once for each direction
        for (const std::string& message : said) {
            EXPECT_NE(message.find("Der Mitschnitt in „" + c.file + "“ wurde beendet"), std::string::npos) << message;
            EXPECT_NE(message.find(c.reason), std::string::npos) << message;
        }
    }
}

TEST_F(CaptureFailureTest, AWorkingCaptureSaysNothing) {
    ASSERT_TRUE(SetReceiveCapture(folder + "/ok"));
    for (int i = 0; i < 100; ++i) put("Zeile\r\n", CaptureReceived);
    EXPECT_TRUE(ReceiveCaptureOn());
    EXPECT_TRUE(told().empty());
    // "Zeile\r\n" has 7 bytes, and 100 of them make 700. The capture is still on here, so the
    // bytes must reach the file without waiting for it to be closed.
    EXPECT_EQ(std::filesystem::file_size(folder + "/ok"), 700u);
}

}  // namespace
