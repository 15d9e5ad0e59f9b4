/*
 * Starts a program directly through fork and execv, sends its standard output and error to two
 * temporary files, waits for it to end and returns the exit code with both texts. Files rather
 * than pipes let the parent wait first and read afterwards, since a file never fills up and blocks
 * the child as a pipe buffer can.
 */
#pragma once

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

namespace bilvor {

// Stays -1 when the program did not end by exiting, as when a signal stopped it.
struct TProgramResult {
    int ExitCode = -1;
    std::string Out;
    std::string Err;
};

// Runs a program with an argument list (no shell) and collects what it writes and its exit code.
// A memory limit, when given, caps the program's address space in bytes.
inline TProgramResult RunProgram(const std::string& path, const std::vector<std::string>& arguments,
                                 rlim_t memoryLimit = 0) {
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    if (!out || !err)
        throw std::runtime_error("no temporary file");
    const pid_t child = fork();
    if (child == 0) {
        dup2(fileno(out), STDOUT_FILENO);
        dup2(fileno(err), STDERR_FILENO);
        if (memoryLimit > 0) {
            // Soft and hard limits both get the cap, so the program cannot raise it again; a limit
            // of 0 leaves the inherited limits alone.
            const rlimit limit{memoryLimit, memoryLimit};
            setrlimit(RLIMIT_AS, &limit);
        }
        std::vector<char*> argv;
        // The path doubles as argv[0], and the list must end in a null pointer for execv.
        argv.push_back(const_cast<char*>(path.c_str()));
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        execv(path.c_str(), argv.data());
        // Reached only when execv fails: _exit skips the atexit handlers and stdio buffers copied
        // from the parent by fork, and 127 becomes the exit code.
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    const auto slurp = [](std::FILE* file) {
        std::string text;
        // The child's writes moved the shared file offset to the end, so reading has to start
        // again from the top.
        std::rewind(file);
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
            text.append(buffer, n);
        std::fclose(file);
        return text;
    };
    TProgramResult result;
    result.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.Out = slurp(out);
    result.Err = slurp(err);
    return result;
}

} // namespace bilvor
