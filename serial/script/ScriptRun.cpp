// SPDX-License-Identifier: GPL-3.0-or-later
#include "serial/script/ScriptRun.h"

#include "platform/Log.h"

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <mutex>
#include <thread>

namespace zel::script {

using Clock = std::chrono::steady_clock;

// Runs a Lua script on a detached thread and connects it to a line through global functions such
// as send, expect and log. Other threads hand in bytes through received(), which fills a bounded
// buffer that expect() searches and uses up. stop() sets a flag that the instruction hook and
// several line functions turn into a Lua error. Both wake a waiting script through the same
// condition variable. The mutex guards the buffer and its counters, while the flags are atomic so
// that they can be read without it.
struct ScriptRun::State {
    std::string name;
    std::shared_ptr<ScriptLine> line;
    ScriptLimits limits;
    std::function<void(const ScriptOutcome&)> finished;

    std::mutex mutex;
    std::condition_variable changed;
    // Under the mutex, dropped + received.size() equals arrived. The counters give each byte a
    // fixed position in the stream, whatever has been cut from the front.
    std::string received;  // the tail expect() looks at
    uint64_t dropped = 0;  // bytes cut from its front so far
    uint64_t arrived = 0;  // bytes received so far
    // Set under the mutex because waitUntil() tests it there, but atomic because checkStop() reads
    // it without a lock.
    std::atomic<bool> stopAsked{false};
    std::atomic<bool> done{false};
    // The script thread's own.
    size_t memoryUsed = 0;
    // Registry reference to string.find, taken before the script runs, so expect() does not depend
    // on what the script later stores under that name.
    int findReference = LUA_NOREF;
};

namespace {

using State = ScriptRun::State;

// Smaller notices a stop sooner, larger costs the script less time.
constexpr int kHookInstructions = 1000;
constexpr lua_Number kLongestExpectSeconds = 24 * 60 * 60;
constexpr lua_Integer kLongestSleepMs = 24 * 60 * 60 * 1000;
constexpr const char* kStopped = "stopped";
// Of os, only the clock and the calendar: nothing that runs or removes.
constexpr const char* kSafeOsFunctions[] = {"clock", "date", "difftime", "time"};
// Base functions that read files or code of unknown origin.
constexpr const char* kUnsafeGlobals[] = {"dofile", "loadfile", "load", "require"};

// The pointer lies in the state's extra space. Lua copies that of the main thread into each new
// coroutine, so this works inside coroutines too.
State& stateOf(lua_State* L) { return **static_cast<State**>(lua_getextraspace(L)); }

// Lua's allocator, which keeps the script's memory within limits.memoryBytes. Returning null makes
// Lua raise its memory error, or makes lua_newstate fail.
void* allocate(void* userData, void* block, size_t oldSize, size_t newSize) {
    auto* state = static_cast<State*>(userData);
    // For a new block Lua passes a type code in oldSize, not a size, so it must not enter the sum.
    const size_t old = block ? oldSize : 0;
    if (newSize == 0) {
        std::free(block);
        state->memoryUsed -= old;
        return nullptr;
    }
    // Only growth is tested against the limit. With a limit of 1000 and 900 in use, growing a
    // block from 100 to 250 needs 150 where 100 are left, and is refused. The std::min keeps the
    // unsigned subtraction from wrapping.
    if (newSize > old &&
        newSize - old > state->limits.memoryBytes - std::min(state->memoryUsed, state->limits.memoryBytes))
        return nullptr;  // Lua reports "not enough memory"
    void* grown = std::realloc(block, newSize);
    if (!grown) return nullptr;
    state->memoryUsed = state->memoryUsed - old + newSize;
    return grown;
}

// Does not return once a stop was asked: luaL_error jumps out. Call it only where no lock or
// owning C++ object is alive.
void checkStop(lua_State* L) {
    if (stateOf(L).stopAsked.load()) luaL_error(L, kStopped);
}

// Reaches loops that call none of our functions.
void everyFewInstructions(lua_State* L, lua_Debug*) { checkStop(L); }

// Waits until the deadline, new bytes (when `forBytes`) or a stop.
void waitUntil(State& state, Clock::time_point deadline, uint64_t seen, bool forBytes) {
    // Bytes that came after the caller read `seen` make the condition true at once, so they are
    // not slept through. The lock is released on return, before the caller may raise an error.
    std::unique_lock lock(state.mutex);
    state.changed.wait_until(lock, deadline,
                             [&] { return state.stopAsked.load() || (forBytes && state.arrived != seen); });
}

// Returns the line's own result to the script as a boolean; embedded zero bytes are kept, as the
// length is passed along.
int send(lua_State* L) {
    size_t size = 0;
    const char* text = luaL_checklstring(L, 1, &size);
    checkStop(L);
    lua_pushboolean(L, stateOf(L).line->send(std::string_view(text, size)));
    return 1;
}

// Lua raises its errors with longjmp, past C++ destructors: while a call
// that may raise runs, nothing of ours that owns memory or a lock is alive.
// So what was received is copied into memory Lua owns, and a lock is held
// only between such calls.
int expect(lua_State* L) {
    State& state = stateOf(L);
    size_t patternSize = 0;
    const char* pattern = luaL_checklstring(L, 1, &patternSize);
    // Ten seconds when the script gives no time.
    lua_Number seconds = luaL_optnumber(L, 2, 10);
    // NaN compares false both ways: it would pass a clamp.
    seconds = seconds >= 0 ? std::min(seconds, kLongestExpectSeconds) : 0;
    const Clock::time_point deadline =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    for (;;) {
        checkStop(L);
        size_t size = 0;
        {
            // Only the size is read here, since the allocation that follows may raise and must run
            // without the lock. The buffer may change in between, so the second look copies no
            // more than was allocated.
            std::lock_guard lock(state.mutex);
            size = state.received.size();
        }
        auto* text = static_cast<char*>(lua_newuserdatauv(L, std::max<size_t>(size, 1), 0));
        uint64_t base = 0, seen = 0;
        bool whole = true;  // all that has arrived is in the copy
        {
            std::lock_guard lock(state.mutex);
            // False when the buffer grew since the first look. The loop then looks again without
            // waiting, because `seen` already counts the bytes missing from the copy.
            whole = state.received.size() <= size;
            size = std::min(size, state.received.size());
            std::memcpy(text, state.received.data(), size);
            base = state.dropped;
            seen = state.arrived;
        }
        // Calls string.find with the copy and the pattern. Two results are kept, the first and
        // last position of the match; captures are dropped.
        lua_rawgeti(L, LUA_REGISTRYINDEX, state.findReference);
        lua_pushlstring(L, text, size);
        lua_pushlstring(L, pattern, patternSize);
        if (lua_pcall(L, 2, 2, 0) != LUA_OK) {
            // A malformed pattern: told at the script's line.
            if (!lua_isstring(L, -1)) {
                lua_pop(L, 1);
                lua_pushliteral(L, "?");
            }
            // Level 1 is the function that called expect(), so the message starts with the
            // script's line.
            luaL_where(L, 1);
            lua_insert(L, -2);
            lua_concat(L, 2);
            return lua_error(L);
        }
        if (!lua_isnil(L, -2)) {
            const lua_Integer from = lua_tointeger(L, -2), to = lua_tointeger(L, -1);
            // The copy stays on the stack, which keeps `text` valid until the match is pushed
            // below.
            lua_pop(L, 2);
            // Lua counts from 1 and includes the last position. For "in:" in "login: " it reports
            // 4 and 6, so begin is 3 and end is 6: "in:" is returned and six bytes are used up,
            // leaving the space. An empty match such as 1 and 0 uses up nothing.
            const size_t begin = std::min(static_cast<size_t>(std::max<lua_Integer>(from, 1) - 1), size);
            const size_t end = std::min(static_cast<size_t>(std::max<lua_Integer>(to, 0)), size);
            {
                // What matched and what came before it is used up.
                std::lock_guard lock(state.mutex);
                const uint64_t upTo = base + end;
                // received() may have cut the front since the copy was made. With base 100 and end
                // 6 the target is 106; if dropped is 104 by now, only two more bytes are removed.
                if (upTo > state.dropped) {
                    const size_t cut =
                        static_cast<size_t>(std::min<uint64_t>(upTo - state.dropped, state.received.size()));
                    state.received.erase(0, cut);
                    state.dropped += cut;
                }
            }
            lua_pushlstring(L, text + begin, end > begin ? end - begin : 0);
            return 1;
        }
        lua_pop(L, 3);  // the two results and the copy
        // Tested after the search, so a time of 0 still looks once at what is already there. A
        // timeout returns nil, not an error.
        if (Clock::now() >= deadline) {
            lua_pushnil(L);
            return 1;
        }
        // Bytes that came between the two looks are looked at at once.
        if (whole) waitUntil(state, deadline, seen, true);
    }
}

// Negative times count as 0. New bytes do not end the sleep, but a stop does, and the check after
// the wait then raises it.
int sleep(lua_State* L) {
    const lua_Integer ms = std::clamp(luaL_checkinteger(L, 1), lua_Integer(0), kLongestSleepMs);
    waitUntil(stateOf(L), Clock::now() + std::chrono::milliseconds(ms), 0, false);
    checkStop(L);
    return 0;
}

int log(lua_State* L) {
    // Every argument made text first, while nothing of ours is alive.
    const int n = lua_gettop(L);
    // luaL_tolstring may run a script's __tostring, which can raise. Afterwards each slot holds a
    // string, so lua_tolstring below neither converts nor raises while `text` is alive.
    for (int i = 1; i <= n; ++i) {
        luaL_tolstring(L, i, nullptr);
        lua_replace(L, i);
    }
    State& state = stateOf(L);
    std::string text;
    // Stops joining once the limit is reached, and each part is cut to the limit too, so a huge
    // argument is not copied whole. The final resize trims what the last part added beyond it.
    for (int i = 1; i <= n && text.size() < state.limits.logBytes; ++i) {
        size_t size = 0;
        const char* part = lua_tolstring(L, i, &size);
        if (i > 1) text += ' ';
        text.append(part, std::min(size, state.limits.logBytes));
    }
    if (text.size() > state.limits.logBytes) text.resize(state.limits.logBytes);
    state.line->log(text);
    return 0;
}

// Reads from the table at index 1. A missing field gives nullopt, which is different from false.
// Getting a field may raise through a metamethod, and an optional<bool> has no destructor that a
// jump could skip.
std::optional<bool> lineField(lua_State* L, const char* name) {
    std::optional<bool> value;
    const int type = lua_getfield(L, 1, name);
    if (type == LUA_TBOOLEAN)
        value = lua_toboolean(L, -1) != 0;
    else if (type == LUA_TNUMBER)
        value = lua_tonumber(L, -1) != 0;
    else if (type != LUA_TNIL)
        luaL_error(L, "set_line: %s must be true, false, 0 or 1", name);
    lua_pop(L, 1);
    return value;
}

// All fields are read and checked before the line is touched, so a bad baud does not leave dtr or
// rts already changed.
int setLine(lua_State* L) {
    luaL_checktype(L, 1, LUA_TTABLE);
    const std::optional<bool> dtr = lineField(L, "dtr"), rts = lineField(L, "rts");
    std::optional<uint32_t> baud;
    if (lua_getfield(L, 1, "baud") != LUA_TNIL) {
        int isInteger = 0;
        // Also takes what Lua converts to a whole number, such as 9600.0 or "9600"; 9600.5 is
        // refused.
        const lua_Integer rate = lua_tointegerx(L, -1, &isInteger);
        if (!isInteger || rate < 1 || rate > std::numeric_limits<uint32_t>::max())
            return luaL_error(L, "set_line: baud must be a whole number from 1 to 4294967295");
        baud = static_cast<uint32_t>(rate);
    }
    lua_pop(L, 1);
    checkStop(L);
    stateOf(L).line->setLines(dtr, rts, baud);
    return 0;
}

int breakLine(lua_State* L) {
    checkStop(L);
    stateOf(L).line->sendBreak();
    return 0;
}

// `print` is the same function as `log`, so script output goes to the line's log.
constexpr luaL_Reg kLineFunctions[] = {
    {"send", send}, {"expect", expect},    {"sleep", sleep},          {"log", log},
    {"print", log}, {"set_line", setLine}, {"break_line", breakLine}, {nullptr, nullptr},
};

// The language without files, processes and foreign code.
void openSafeLibraries(lua_State* L) {
    const luaL_Reg libraries[] = {{LUA_GNAME, luaopen_base},       {LUA_STRLIBNAME, luaopen_string},
                                  {LUA_TABLIBNAME, luaopen_table}, {LUA_MATHLIBNAME, luaopen_math},
                                  {LUA_UTF8LIBNAME, luaopen_utf8}, {LUA_COLIBNAME, luaopen_coroutine}};
    for (const luaL_Reg& library : libraries) {
        luaL_requiref(L, library.name, library.func, 1);
        lua_pop(L, 1);
    }
    // These come with the base library, so they can be removed only after it was opened.
    for (const char* name : kUnsafeGlobals) {
        lua_pushnil(L);
        lua_setglobal(L, name);
    }
    // os with only its harmless functions, not in package.loaded (there is none).
    luaopen_os(L);
    // The listed functions are copied into a new table, and only that one becomes the global; the
    // full os table is popped afterwards.
    lua_newtable(L);
    for (const char* name : kSafeOsFunctions) {
        lua_getfield(L, -2, name);
        lua_setfield(L, -2, name);
    }
    lua_setglobal(L, "os");
    lua_pop(L, 1);
    lua_pushglobaltable(L);
    // Must come after the libraries: the base library's own print is replaced here.
    luaL_setfuncs(L, kLineFunctions, 0);
    lua_pop(L, 1);
}

// "name:12: message" into its line and message.
void splitPlace(const std::string& name, std::string text, ScriptOutcome& outcome) {
    // The chunk is loaded as "=" plus the name, which makes Lua write the plain name before the
    // line number. Text that does not begin this way stays whole as the message.
    const std::string prefix = name + ":";
    if (text.starts_with(prefix)) {
        size_t at = prefix.size(), digits = 0;
        while (at + digits < text.size() && std::isdigit(static_cast<unsigned char>(text[at + digits]))) ++digits;
        if (digits > 0 && digits < 10 && at + digits < text.size() && text[at + digits] == ':') {
            outcome.line = std::stoi(text.substr(at, digits));
            text.erase(0, at + digits + 1);
            if (text.starts_with(' ')) text.erase(0, 1);
        }
    }
    outcome.message = std::move(text);
}

// Runs on the script's thread from the creation of the Lua state to its closing. Setup, loading
// and running each go on only if the step before succeeded, and the first failure leaves its
// message on the stack.
ScriptOutcome runScript(State& state, const std::string& source) {
    ScriptOutcome outcome;
    lua_State* L = lua_newstate(allocate, &state);
    if (!L) {
        outcome.message = "not enough memory";
        return outcome;
    }
    *static_cast<State**>(lua_getextraspace(L)) = &state;
    lua_sethook(L, everyFewInstructions, LUA_MASKCOUNT, kHookInstructions);
    int status = LUA_OK;
    // Setting up can run out of memory too: in protected mode.
    lua_pushcfunction(L, [](lua_State* L) {
        openSafeLibraries(L);
        lua_getglobal(L, "string");
        lua_getfield(L, -1, "find");
        // luaL_ref pops the function; the string table still has to be popped.
        stateOf(L).findReference = luaL_ref(L, LUA_REGISTRYINDEX);
        lua_pop(L, 1);
        return 0;
    });
    status = lua_pcall(L, 0, 0, 0);
    // Text only: a precompiled chunk could break the interpreter.
    if (status == LUA_OK) status = luaL_loadbufferx(L, source.data(), source.size(), ("=" + state.name).c_str(), "t");
    if (status == LUA_OK) status = lua_pcall(L, 0, 0, 0);
    // A stop asked just as the script ends normally gives both ok and stopped. After a failure, a
    // stop request wins and the message stays empty.
    outcome.stopped = state.stopAsked.load();
    if (status == LUA_OK) {
        outcome.ok = true;
    } else if (!outcome.stopped) {
        const char* text = lua_tostring(L, -1);
        splitPlace(state.name, text ? text : "Fehler ohne Text", outcome);
    }
    // Frees through allocate() and may run the script's finalizers, so `state` must still exist
    // here.
    lua_close(L);
    return outcome;
}

}  // namespace

ScriptRun::ScriptRun(Token, std::string name, std::shared_ptr<ScriptLine> line, ScriptLimits limits)
        : name_(std::move(name)), state_(std::make_unique<State>()) {
    state_->name = name_;
    state_->line = std::move(line);
    state_->limits = limits;
}

// Returns without waiting for the script. The callback runs on the script's thread, not on the
// caller's.
std::shared_ptr<ScriptRun> ScriptRun::start(std::string name, std::string source, std::shared_ptr<ScriptLine> line,
                                            std::function<void(const ScriptOutcome&)> finished, ScriptLimits limits) {
    auto run = std::make_shared<ScriptRun>(Token{}, std::move(name), std::move(line), limits);
    // The thread keeps the run alive until the script has ended.
    std::thread([run, source = std::move(source), finished = std::move(finished)] {
        const ScriptOutcome outcome = runScript(*run->state_, source);
        zel::logLine("Script: " + run->name() + (outcome.ok ? " ended." : outcome.stopped ? " stopped." : " failed."));
        // Set before the callback, which therefore already sees finished() as true.
        run->state_->done.store(true);
        if (finished) finished(outcome);
    }).detach();
    return run;
}

// Defined here because State is complete only in this file, and deleting it needs the full type.
ScriptRun::~ScriptRun() = default;

// Keeps the newest limits.receivedBytes bytes, so a script that does not call expect() cannot make
// the buffer grow without end.
void ScriptRun::received(std::span<const uint8_t> bytes) {
    if (bytes.empty()) return;
    State& state = *state_;
    {
        std::lock_guard lock(state.mutex);
        const size_t limit = state.limits.receivedBytes;
        // The new bytes alone fill the buffer. With a limit of 8, 3 bytes held and 10 arriving,
        // dropped grows by 3 + 2 and the last 8 remain.
        if (bytes.size() >= limit) {
            state.dropped += state.received.size() + (bytes.size() - limit);
            state.received.assign(reinterpret_cast<const char*>(bytes.data()) + (bytes.size() - limit), limit);
        } else {
            state.received.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
            if (state.received.size() > limit) {
                const size_t cut = state.received.size() - limit;
                state.received.erase(0, cut);
                state.dropped += cut;
            }
        }
        // Counts dropped bytes too: expect() must wake even if the buffer is as long as before.
        state.arrived += bytes.size();
    }
    state.changed.notify_all();
}

// Only asks; the script ends later on its own thread.
void ScriptRun::stop() {
    {
        std::lock_guard lock(state_->mutex);
        // Without the mutex, the flag could be set between a waiter's test and its going to sleep,
        // and the notification would be lost.
        state_->stopAsked.store(true);
    }
    state_->changed.notify_all();
}

bool ScriptRun::finished() const { return state_->done.load(); }

}  // namespace zel::script
