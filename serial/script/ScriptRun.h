// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One Lua 5.4 script driving the line, on a thread of its own. It has
// send(text), expect(pattern, seconds), sleep(ms), log(text),
// set_line{dtr=, rts=, baud=} and break_line(), besides the parts of the
// language that touch neither files nor processes (no io, no os.execute,
// no package, require, load, dofile). Its memory and what it keeps of the
// received text are bounded; stop() ends it at its next step or wait.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace zel::script {

// What a script does to the line; called on the script's thread.
class ScriptLine {
public:
    virtual ~ScriptLine() = default;
    // False when the bytes could not be sent (no open port).
    virtual bool send(std::string_view bytes) = 0;
    virtual void setLines(std::optional<bool> dtr, std::optional<bool> rts, std::optional<uint32_t> baud) = 0;
    virtual void sendBreak() = 0;
    virtual void log(const std::string& text) = 0;
};

struct ScriptOutcome {
    bool ok = false;
    bool stopped = false;  // ended by stop()
    int line = 0;          // of the error, 0 when none is known
    std::string message;   // Lua's message without the place
};

struct ScriptLimits {
    size_t memoryBytes = 32 * 1024 * 1024;
    size_t receivedBytes = 16 * 1024;  // the tail of the text expect() looks at
    size_t logBytes = 1000;            // of one log line
};

class ScriptRun : public std::enable_shared_from_this<ScriptRun> {
    struct Token {};

public:
    // Runs `source` (named `name` in messages) off the calling thread;
    // `finished` hears the outcome once, on the script's thread, after the
    // script's last call to the line.
    static std::shared_ptr<ScriptRun> start(std::string name, std::string source, std::shared_ptr<ScriptLine> line,
                                            std::function<void(const ScriptOutcome&)> finished,
                                            ScriptLimits limits = {});
    ScriptRun(Token, std::string name, std::shared_ptr<ScriptLine> line, ScriptLimits limits);
    // Stops the script and waits for its thread.
    ~ScriptRun();
    ScriptRun(const ScriptRun&) = delete;
    ScriptRun& operator=(const ScriptRun&) = delete;

    // Bytes received from the line, any thread.
    void received(std::span<const uint8_t> bytes);
    // Asks the script to end; returns at once.
    void stop();
    bool finished() const;
    const std::string& name() const { return name_; }

    struct State;

private:
    std::string name_;
    std::unique_ptr<State> state_;
};

// The longest script file the terminal reads.
inline constexpr size_t kLongestScript = 1024 * 1024;

}  // namespace zel::script
