#pragma once

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace test_support {

struct ProcessRun {
    int status = -1;  // the exit status; -1 when it did not exit normally or could not start
    std::string out;  // what it wrote to stdout (and stderr, where the command folds it in)
};

// Runs a shell command to its end.
inline ProcessRun RunCommand(const std::string& command) {
    ProcessRun r;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return r;
    std::array<char, 4096> buf{};
    while (std::size_t n = fread(buf.data(), 1, buf.size(), pipe))
        r.out.append(buf.data(), n);
    const int raw = pclose(pipe);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}

}  // namespace test_support
