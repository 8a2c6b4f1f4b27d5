// SPDX-License-Identifier: GPL-3.0-or-later
// Lua scripts on a pseudo-terminal whose far end plays a machine's login.
#include "support/ConnectionFixture.h"

#include "serial/controller/SerialConnection.h"
#include "serial/script/ScriptRun.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// A machine's console: "login:", then "Password:", then a prompt for the
// right pair, as getty and login do; it answers on its own thread.
class LoginMachine {
public:
    // The descriptor is borrowed and not closed here. The thread starts during construction and
    // uses the other members at once.
    explicit LoginMachine(int fd) : fd_(fd), thread_([this] { run(); }) {}
    // line() notices the flag after a poll of at most 50 ms and then returns empty, so run() falls
    // through to its end and the join succeeds.
    ~LoginMachine() {
        stop_ = true;
        thread_.join();
    }
    // Returns a copy made under the lock, as the machine's thread may still be adding lines.
    std::vector<std::string> heard() {
        std::lock_guard lock(mutex_);
        return heard_;
    }

private:
    // The "(void)!" keeps the compiler quiet about the ignored result; a bare cast to void is not
    // enough for GCC.
    void say(const std::string& text) { (void)!::write(fd_, text.data(), text.size()); }
    // One line the far end typed, up to its CR; empty after the deadline.
    std::string line() {
        std::string text;
        const auto deadline = Clock::now() + std::chrono::seconds(20);
        while (!stop_ && Clock::now() < deadline) {
            pollfd p{fd_, POLLIN, 0};
            // The short timeout brings the loop back to check the stop flag and the deadline even
            // when nothing arrives.
            if (::poll(&p, 1, 50) <= 0) continue;
            char c;
            // Reads single bytes so that whatever follows the CR stays in the descriptor for the
            // next call. Getting back to the deadline check relies on read() not blocking once the
            // input is used up.
            while (::read(fd_, &c, 1) == 1) {
                if (c == '\r') {
                    // Recorded before run() sends its next text, so a script that waited for that
                    // text has its line in heard() already.
                    std::lock_guard lock(mutex_);
                    heard_.push_back(text);
                    return text;
                }
                text += c;
            }
        }
        return {};
    }
    void run() {
        // A banner first: the script must find the prompt after it.
        say("\r\nDebian GNU/Linux 12 board ttyS0\r\n\r\nboard login: ");
        const std::string user = line();
        say("\r\nPassword: ");
        const std::string password = line();
        say(user == "root" && password == "geheim" ? "\r\nroot@board:~# " : "\r\nLogin incorrect\r\n");
    }

    int fd_;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::vector<std::string> heard_;
    // Declared last: members are built in this order, and the thread needs the flag, the mutex and
    // the list to exist.
    std::thread thread_;
};

class ScriptTest : public ConnectionFixture {
protected:
    void SetUp() override {
        ConnectionFixture::SetUp();
        // mkdtemp() writes the final name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char dir[] = "/tmp/zel-script-XXXXXX";
        ASSERT_NE(::mkdtemp(dir), nullptr);
        folder = dir;
    }
    void TearDown() override {
        // The script has to end before its folder is removed and before the base class tears down
        // the controller it runs on.
        controller->stopScript();
        pumpUntil([&] { return !controller->scriptRunning(); });
        std::filesystem::remove_all(folder);
        ConnectionFixture::TearDown();
    }
    std::string script(const std::string& name, const std::string& text) {
        const std::string path = folder + "/" + name;
        // The temporary stream closes at the end of the statement, so the file is complete when
        // the path is returned. A file of the same name is overwritten.
        std::ofstream(path) << text;
        return path;
    }
    // Runs it and waits for its end; returns the status line.
    std::string run(const std::string& path) {
        // If the script is refused, the status is printed with the failure and the wait below ends
        // at once, provided no other script is running.
        EXPECT_TRUE(controller->runScript(path)) << controls.status();
        EXPECT_TRUE(pumpUntil([&] { return !controller->scriptRunning(); }));
        return controls.status();
    }
    std::string folder;
};

TEST_F(ScriptTest, TheExampleLoginAnswersTheMachinesPromptsInTurn) {
    RemoteEnd remote;
    openRemote(remote);
    // Declared after remote and so destroyed before it: the thread is joined while its descriptor
    // is still there.
    LoginMachine machine(remote.descriptor());
    // The example of the distribution, with the user and password set.
    std::ifstream in(ZEL_TEST_SOURCE_DIR "/../examples/login.lua");
    ASSERT_TRUE(in);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The values go in front of the example's own text; if the example replaced them with others,
    // the check of heard() would fail.
    text = "user = \"root\"\npassword = \"geheim\"\n" + text;
    EXPECT_EQ(run(script("login.lua", text)), "Skript „login.lua“ beendet.");
    // The whole list is compared, so an answer given too early, twice or in the wrong order shows
    // up.
    EXPECT_EQ(machine.heard(), (std::vector<std::string>{"root", "geheim"}));
    EXPECT_TRUE(log.contains("Script: Angemeldet als root")) << testing::PrintToString(log.lines());
}

// The cases share one port and its received text, so their order matters: the first uses up the
// "autoboot" that the second must no longer find.
TEST_F(ScriptTest, AnErrorNamesItsLineAndAMissingPromptIsNil) {
    RemoteEnd remote;
    openRemote(remote);
    remote.write("U-Boot 2023.01\r\nHit any key to stop autoboot:  3 ");
    // The first row shows that expect() returns the whole match, "autoboot:  3", and not the
    // captured "3". Timeouts that are not a number or hugely negative must give nil instead of
    // waiting forever. Line numbers are those of the script: error('kaputt') follows an empty
    // second line, hence 3, and the unfinished "local x =" is noticed after its newline, hence 2.
    const struct {
        const char* text;
        std::string status;
    } cases[] = {
        {"local m = expect('autoboot:%s+(%d)', 5)\nif m ~= 'autoboot:  3' then error('got ' .. tostring(m)) end\n",
         "Skript „s.lua“ beendet."},
        // Used up: the same text is not found twice; a short wait gives nil.
        {"assert(expect('autoboot', 0.2) == nil)\n", "Skript „s.lua“ beendet."},
        {"assert(expect('autoboot', 0/0) == nil and expect('autoboot', -1e300) == nil)\n", "Skript „s.lua“ beendet."},
        {"send('x')\n\nerror('kaputt')\n", "Skript „s.lua“, Zeile 3: kaputt"},
        {"expect('[', 1)\n", "Skript „s.lua“, Zeile 1: malformed pattern (missing ']')"},
        {"set_line{baud = 0}\n", "Skript „s.lua“, Zeile 1: set_line: baud must be a whole number from 1 to 4294967295"},
        {"local x = \n", "Skript „s.lua“, Zeile 2: unexpected symbol near <eof>"},
    };
    for (const auto& c : cases) EXPECT_EQ(run(script("s.lua", c.text)), c.status) << c.text;
    EXPECT_EQ(readRemote(remote, 1), "x");
}

// A failed assert in the sandbox script would replace "beendet" with an error status. The memory
// script keeps its strings in a table, out of the garbage collector's reach; a billion of 4096
// characters would need about 4 TB, so the bound is hit long before the loop ends.
TEST_F(ScriptTest, AScriptTouchesNeitherFilesNorProcessesAndHasBounds) {
    RemoteEnd remote;
    openRemote(remote);
    const std::string sandbox = script("sandbox.lua", R"(
        for _, name in ipairs{"io", "package", "require", "dofile", "loadfile", "load", "debug"} do
            assert(_G[name] == nil, name .. " is there")
        end
        assert(os.execute == nil and os.remove == nil and os.exit == nil and os.getenv == nil)
        assert(type(os.time()) == "number" and string.find("abc", "b") == 2)
        log("sandbox ok")
    )");
    EXPECT_EQ(run(sandbox), "Skript „sandbox.lua“ beendet.");
    EXPECT_TRUE(log.contains("Script: sandbox ok"));
    // Memory: the interpreter refuses to grow past its bound instead of the
    // machine swapping (Lua knows no line for this error).
    EXPECT_EQ(run(script("memory.lua", "local t = {}\nfor i = 1, 1e9 do t[i] = string.rep('x', 4096) .. i end\n")),
              "Skript „memory.lua“: not enough memory");
}

TEST_F(ScriptTest, StopEndsALoopASleepAndAWaitAndAClosedPortEndsTheScript) {
    RemoteEnd remote;
    TamSerialPortPtr port = openRemote(remote);
    // A bare loop calls no function that could notice the stop, the next two sit in a long wait,
    // and the last loops inside a coroutine, which is a Lua thread of its own.
    for (const char* text : {"while true do end", "sleep(3600000)", "expect('never', 3600)",
                             "local co = coroutine.wrap(function() while true do end end)\nco()"}) {
        SCOPED_TRACE(text);
        ASSERT_TRUE(controller->runScript(script("endless.lua", text)));
        // Waits for the start, so that the stop meets a running script and not one still being set
        // up.
        ASSERT_TRUE(pumpUntil([&] { return log.contains("Script: endless.lua started on " + remote.path() + "."); }));
        controller->stopScript();
        ASSERT_TRUE(pumpUntil([&] { return !controller->scriptRunning(); }));
        EXPECT_EQ(controls.status(), "Skript „endless.lua“ abgebrochen.");
        // Script name and port are the same in each round, so an old "started on" line would end
        // the next round's wait too early.
        log.clear();
    }
    ASSERT_TRUE(controller->runScript(script("endless.lua", "sleep(3600000)")));
    // The refusal must leave the first script running; the final status still names endless.lua.
    EXPECT_FALSE(controller->runScript(script("second.lua", "")));
    EXPECT_EQ(controls.status(), "Ein Skript läuft schon.");
    // No stopScript() here: closing the port has to end the script by itself.
    port->close();
    ASSERT_TRUE(pumpUntil([&] { return !controller->scriptRunning(); }));
    EXPECT_EQ(controls.status(), "Skript „endless.lua“ abgebrochen.");
}

TEST_F(ScriptTest, AScriptForAPortStillOpeningStartsWithTheConnection) {
    // With no port chosen the script is refused, whereas further down a port that is chosen but
    // not yet open is enough.
    EXPECT_FALSE(controller->runScript(script("none.lua", "")));
    EXPECT_EQ(controls.status(), "Kein Anschluss ist geöffnet.");
    RemoteEnd remote;
    TamSerialPortPtr port = TamSerialPort::serialPortWithPath(remote.path());
    controller->setSerialPort(port);
    // Nothing there, a folder, a FIFO nobody writes to: refused at once.
    ASSERT_EQ(::mkfifo((folder + "/fifo.lua").c_str(), 0600), 0);
    std::filesystem::create_directory(folder + "/folder.lua");
    // The names end in .lua, so the refusal can't come from the extension. Opening a FIFO for
    // reading normally blocks until a writer appears, which would hold the main thread here.
    for (const char* name : {"missing.lua", "folder.lua", "fifo.lua"}) {
        EXPECT_FALSE(controller->runScript(folder + "/" + name)) << name;
        EXPECT_EQ(controls.status(), "Das Skript „" + std::string(name) + "“ kann nicht gelesen werden.");
    }
    // Asked before the open, as --script is: its first send must find the line open.
    ASSERT_TRUE(controller->runScript(script("early.lua", "assert(send('early'))")));
    controller->openOrClosePort();
    // The script was accepted before the port opened, so its five bytes show that it held back
    // until the line was there; its assert would turn a refused send into an error status.
    EXPECT_EQ(readRemote(remote, 5), "early");
    ASSERT_TRUE(pumpUntil([&] { return !controller->scriptRunning(); }));
    EXPECT_EQ(controls.status(), "Skript „early.lua“ beendet.");
}

}  // namespace
