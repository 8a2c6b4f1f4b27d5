// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChildProcess.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// The pause between two looks at the child, and so about how late its end or the deadline may be
// noticed.
constexpr auto kPoll = std::chrono::milliseconds(2);

// The null-terminated array that posix_spawnp expects. The pointers lead into strings, which must
// stay alive and unchanged while the result is in use.
std::vector<char*> pointers(const std::vector<std::string>& strings) {
    std::vector<char*> out;
    out.reserve(strings.size() + 1);
    for (const std::string& s : strings) out.push_back(const_cast<char*>(s.c_str()));
    out.push_back(nullptr);
    return out;
}

}  // namespace

ChildRun RunChild(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                  const std::string& outputPath, Deadline deadline) {
    ChildRun run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // File actions run in the order they were added: this one must follow the opening of standard
    // output, or errors would go to the caller's output instead of the file.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    std::vector<char*> args = pointers(argv);
    std::vector<char*> environment = pointers(env);
    pid_t pid = 0;
    // The error number is the return value, not errno. argv must hold at least the program's name.
    const int failed = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environment.data());
    posix_spawn_file_actions_destroy(&actions);
    if (failed) {
        run.error = argv[0] + ": " + std::strerror(failed);
        return run;
    }
    run.started = true;
    int status = 0;
    for (;;) {
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
        // An interrupted wait is no failure; it goes on to the deadline check and is tried again.
        if (done < 0 && errno != EINTR) {
            run.error = std::string("waitpid: ") + std::strerror(errno);
            return run;
        }
        // Looked at only after waitpid, so a child that has already ended counts as finished even
        // when the deadline has passed.
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            // Collects the killed child, which would otherwise remain as a zombie.
            waitpid(pid, &status, 0);
            run.timedOut = true;
            run.error = argv[0] + " did not end in time";
            return run;
        }
        std::this_thread::sleep_for(kPoll);
    }
    if (WIFEXITED(status)) run.exitStatus = WEXITSTATUS(status);
    if (run.exitStatus != 0) run.error = argv[0] + " ended with status " + std::to_string(run.exitStatus);
    return run;
}
