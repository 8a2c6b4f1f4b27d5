// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/FileUtils.h"
#include "files/FilePanels.h"
#include "files/FileRecords.h"

#include "support/RuntimeFixture.h"

#include <filesystem>
#include <fstream>
#include <thread>
#include <unistd.h>

using zel::files::OpenPanelPrompt;
using zel::files::SplitFileTypes;

namespace {

namespace fs = std::filesystem;

class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("zel-files-" + std::to_string(::getpid()));
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }
    std::string path(const std::string& name) const { return (folder / name).string(); }
    fs::path folder;
    zel::LogCapture log{true};
};

TEST_F(FileUtilsTest, PathKind) {
    // The unnamed stream is destroyed at the end of the statement, so the file is written and
    // closed before its kind is asked.
    std::ofstream(path("file")) << "x";
    EXPECT_EQ(f_PathKind(folder.string()), 2);
    EXPECT_EQ(f_PathKind(path("file")), 1);
    EXPECT_EQ(f_PathKind(path("missing")), 0);
    EXPECT_EQ(f_PathKind(""), -1);
}

TEST_F(FileUtilsTest, FileName) {
    // The name is what follows the last slash, so a path ending in a slash has an empty name and
    // one without a slash comes back whole.
    const std::pair<std::string, std::string> cases[] = {
        {"/Users/x/Fonts/Menlo.font", "Menlo.font"},
        {"Menlo.font", "Menlo.font"},
        {"/a/b/", ""},
        {"/", ""},
        {"", ""},
        {"/Größe mit Leerzeichen.txt", "Größe mit Leerzeichen.txt"},
    };
    for (const auto& [input, expected] : cases) EXPECT_EQ(f_FileName(input), expected) << input;
}

TEST_F(FileUtilsTest, ReadsWholeFiles) {
    // Zero, 255 and both line-break bytes show that reading neither stops at a NUL nor converts
    // line ends.
    const std::vector<uint8_t> bytes = {0, 1, 2, 255, 10, 13};
    std::ofstream(path("data"), std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), 6);
    std::ofstream(path("empty"));
    EXPECT_EQ(getbinaryfromfile(path("data")), bytes);
    EXPECT_TRUE(getbinaryfromfile(path("empty")).empty());
    // An empty file and a failed read both give an empty vector; the log line tells them apart, so
    // none may appear here.
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(FileUtilsTest, UnreadableFilesLogOneLine) {
    for (const std::string& p : {path("missing"), folder.string()}) {
        log.clear();
        EXPECT_TRUE(getbinaryfromfile(p).empty());
        const auto lines = log.lines();
        ASSERT_EQ(lines.size(), 1u) << p;
        // Searching backwards from position 0 makes this a prefix test, which leaves the error
        // number open.
        EXPECT_EQ(lines[0].rfind("getbinaryfromfile: Error #", 0), 0u) << lines[0];
    }
}

TEST_F(FileUtilsTest, URLToPath) {
    const std::pair<std::string, std::string> cases[] = {
        {"file:///home/anna/Mein%20Dokument.txt", "/home/anna/Mein Dokument.txt"},
        // "ü" decomposed (u + U+0308), percent-encoded, becomes the one character U+00FC.
        {"file:///tmp/Gru%CC%88%C3%9Fe/U%CC%88ber.txt", "/tmp/Grüße/Über.txt"},
        {"file:///tmp/A%CC%8A%20c%CC%A7 e%CC%81 n%CC%83 i%CC%82 o%CC%80", "/tmp/Å ç é ñ î ò"},
        {"file://", ""},
        {"file:///", "/"},
        {"/already/a/path", "/already/a/path"},
        {"file:///100%25 and 50%", "/100% and 50%"},
        {"file:///x%zz%4", "/x%zz%4"},
        {"file:///q%CC%88", "/q\xCC\x88"},  // nothing to compose with
        // Every character, not only the Latin-1 letters:
        {"file:///s%CC%8C", "/\xC5\xA1"},                          // s + caron: U+0161
        {"file:///e%CC%A3%CC%82", "/\xE1\xBB\x87"},                // two marks: U+1EC7
        {"file:///e%CC%82%CC%A3", "/\xE1\xBB\x87"},                // in either order
        {"file:///%E1%84%92%E1%85%A1%E1%86%AB", "/\xED\x95\x9C"},  // Hangul jamo: one syllable
        {"file:///%E2%84%A6", "/\xCE\xA9"},                        // the ohm sign is the letter omega
        {"file:///%F0%9F%98%80", "/\xF0\x9F\x98\x80"},
        // Bytes that are not UTF-8 stay, the text around them is composed.
        {"file:///a%CC%88%FFo%CC%88", "/\xC3\xA4\xFF\xC3\xB6"},
        {"file:///%00a%CC%88", std::string("/\0\xC3\xA4", 4)},
        {"file:///%CC%88", "/\xCC\x88"},  // a lone mark
    };
    for (const auto& [url, expected] : cases) EXPECT_EQ(zel::files::URLToPath(url), expected) << url;
}

TEST_F(FileUtilsTest, PanelTexts) {
    EXPECT_EQ(OpenPanelPrompt(false), "Öffnen");
    EXPECT_EQ(OpenPanelPrompt(true), "Wählen");
    EXPECT_EQ(SplitFileTypes(""), std::vector<std::string>{});
    EXPECT_EQ(SplitFileTypes("txt"), std::vector<std::string>{"txt"});
    EXPECT_EQ(SplitFileTypes("txt,font"), (std::vector<std::string>{"txt", "font"}));
}

TEST(FileRecordsTest, Defaults) {
    const cpu_File slot = FileTable[15];
    EXPECT_TRUE(slot.Buffer.empty());
    EXPECT_EQ(slot.Position, -1);
    EXPECT_FALSE(slot.FileIsOpen);
    EXPECT_FALSE(slot.BufferModified);
    EXPECT_TRUE(slot.Info.Name.empty());
    EXPECT_EQ(slot.Info.KindNum, 0);
    // A default slot already has its times set, so a zero time is no sign of an unused one.
    EXPECT_GT(slot.Info.Created, 0);
    EXPECT_EQ(slot.Info.Created, slot.Info.Modified);
}

class FilePanelTest : public RuntimeFixture {};

TEST_F(FilePanelTest, PanelsAnswerPathsOrNothing) {
    desktop->nextPanelResult = "file:///tmp/Neue%20Datei.txt";
    EXPECT_EQ(f_SavePanel("Datei.txt", "Sichern", "", "txt"), "/tmp/Neue Datei.txt");
    // The preset answer is not used up by a call, so the second panel gets it as well.
    EXPECT_EQ(f_OpenPanel("Öffnen", "", "", true, false), "/tmp/Neue Datei.txt");
    desktop->nextPanelResult = "";
    EXPECT_EQ(f_OpenPanel("Öffnen", "", "", true, false), "");
    EXPECT_EQ(f_SavePanel("x", "", "", ""), "");
}

TEST_F(FilePanelTest, FromAnotherThreadThePanelRunsOnTheMainThread) {
    desktop->nextPanelResult = "file:///tmp/a%20b";
    std::string result;
    std::atomic<bool> done{false};
    std::thread caller([&] {
        result = f_OpenPanel("t", "m", "", true, true);
        done = true;
    });
    // The caller waits until the main thread has run its panel, so pumping must come before the
    // join; the other order would wait forever.
    ASSERT_TRUE(desktop->pumpUntil([&] { return done.load(); }));
    caller.join();
    EXPECT_EQ(result, "/tmp/a b");
}

TEST_F(FilePanelTest, KeepsADecomposedNameThatExistsOnlyDecomposed) {
    // Linux keeps names as written: a file stored decomposed must still be found.
    const fs::path dir = fs::temp_directory_path() / ("zel-panel-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string decomposed = (dir / "Mu\xCC\x88ller.txt").string();
    std::ofstream(decomposed) << "x";
    // The URL composes to Müller.txt, which is not on disk while the decomposed spelling is, so
    // the answer keeps the spelling found there.
    desktop->nextPanelResult = "file://" + dir.string() + "/Mu%CC%88ller.txt";
    EXPECT_EQ(f_OpenPanel("", "", "", true, false), decomposed);
    // Neither spelling of this name exists yet, so the save panel returns the composed one.
    desktop->nextPanelResult = "file://" + dir.string() + "/Mu%CC%88ller%20neu.txt";
    EXPECT_EQ(f_SavePanel("", "", "", ""), dir.string() + "/Müller neu.txt");
    fs::remove_all(dir);
}

TEST_F(FilePanelTest, KeepsANameBeyondLatin1ThatExistsOnlyDecomposed) {
    const fs::path dir = fs::temp_directory_path() / ("zel-panel-caron-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string decomposed = (dir / "s\xCC\x8Ckoda").string();
    std::ofstream(decomposed) << "x";
    desktop->nextPanelResult = "file://" + dir.string() + "/s%CC%8Ckoda";
    EXPECT_EQ(f_OpenPanel("", "", "", true, false), decomposed);
    fs::remove(decomposed);
    std::ofstream((dir / "\xC5\xA1koda").string()) << "x";
    // The same panel answer now gives the composed path, because the disk holds that spelling
    // instead.
    EXPECT_EQ(f_OpenPanel("", "", "", true, false), dir.string() + "/\xC5\xA1koda");
    fs::remove_all(dir);
}

}  // namespace
