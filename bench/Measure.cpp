// Runs one command and reports its wall time, peak memory, exit status and first output line.
//   measure [--pipe] INPUT COMMAND [ARGUMENT ...]
// Standard input comes from INPUT ("-" for none), opened as a file, or with --pipe through a
// pipe that a second process fills from INPUT, as `cat INPUT | COMMAND` would; the time runs
// until both have ended. Prints "SECONDS PEAK_KB STATUS FIRST_LINE" (the command's peak).
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Copies the file into the descriptor in blocks, as cat does; ends the feeding process.
[[noreturn]] void feed(const char* path, int into) {
    int in = open(path, O_RDONLY);
    if (in < 0)
        _exit(127);
    static char block[131072];
    ssize_t got;
    while ((got = read(in, block, sizeof block)) > 0)
        for (ssize_t done = 0; done < got;) {
            ssize_t written = write(into, block + done, std::size_t(got - done));
            if (written <= 0)
                _exit(0); // the command stopped reading
            done += written;
        }
    _exit(0);
}

} // namespace

int main(int argc, char** argv) {
    const bool throughPipe = argc > 1 && std::strcmp(argv[1], "--pipe") == 0;
    argv += throughPipe;
    argc -= throughPipe;
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s [--pipe] INPUT COMMAND [ARGUMENT ...]\n", argv[0]);
        return 2;
    }
    int output[2];
    int input[2] = {-1, -1};
    if (pipe(output) != 0 || (throughPipe && pipe(input) != 0))
        return 1;
    auto start = std::chrono::steady_clock::now();
    pid_t feeder = -1;
    if (throughPipe) {
        feeder = fork();
        if (feeder == 0) {
            close(input[0]);
            close(output[0]);
            close(output[1]);
            feed(argv[1], input[1]);
        }
        close(input[1]);
    }
    pid_t child = fork();
    if (child == 0) {
        if (throughPipe) {
            dup2(input[0], 0);
            close(input[0]);
        } else if (std::string(argv[1]) != "-") {
            int in = open(argv[1], O_RDONLY);
            if (in < 0)
                _exit(127);
            dup2(in, 0);
            close(in);
        }
        dup2(output[1], 1);
        close(output[0]);
        close(output[1]);
        execvp(argv[2], argv + 2);
        _exit(127);
    }
    if (throughPipe)
        close(input[0]);
    close(output[1]);
    std::string first;
    bool lineEnded = false;
    char buffer[65536];
    ssize_t got;
    while ((got = read(output[0], buffer, sizeof buffer)) > 0)
        for (ssize_t i = 0; i < got && !lineEnded; ++i) {
            if (buffer[i] == '\n')
                lineEnded = true;
            else if (first.size() < 120)
                first += buffer[i];
        }
    int status = 0;
    struct rusage usage {};
    wait4(child, &status, 0, &usage);
    if (feeder > 0)
        waitpid(feeder, nullptr, 0);
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%.3f %ld %d %s\n", seconds, usage.ru_maxrss,
                WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), first.c_str());
    return 0;
}
