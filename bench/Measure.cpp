// Runs one command and reports its wall time, peak memory, exit status and first output line.
//   measure INPUT COMMAND [ARGUMENT ...]
// Standard input comes from INPUT ("-" for none); prints "SECONDS PEAK_KB STATUS FIRST_LINE".
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s INPUT COMMAND [ARGUMENT ...]\n", argv[0]);
        return 2;
    }
    int output[2];
    if (pipe(output) != 0)
        return 1;
    auto start = std::chrono::steady_clock::now();
    pid_t child = fork();
    if (child == 0) {
        if (std::string(argv[1]) != "-") {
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
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%.3f %ld %d %s\n", seconds, usage.ru_maxrss,
                WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), first.c_str());
    return 0;
}
