#pragma once
// Runs Debian's /usr/bin/python3 with arguments (a script, or "-c" and a program, then its own
// arguments), passed as an argument vector without a shell, and returns what it wrote to its
// standard output once it has ended. Its standard error goes where the test's goes.

#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace test_python {

// Standard output of the run; exitCode, when given, gets its exit status (-1 when it did not
// start or ended by a signal).
inline std::string Run(std::vector<std::string> args, int* exitCode = nullptr)
{
    if (exitCode)
        *exitCode = -1;
    int out[2];
    if (::pipe(out) != 0)
        return {};
    std::string python = "/usr/bin/python3";
    std::vector<char*> argv{python.data()};
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    std::string text;
    if (rc == 0) {
        char chunk[4096];
        ssize_t n;
        while ((n = ::read(out[0], chunk, sizeof chunk)) > 0)
            text.append(chunk, size_t(n));
        int status = 0;
        if (::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && exitCode)
            *exitCode = WEXITSTATUS(status);
    }
    ::close(out[0]);
    return text;
}

} // namespace test_python
