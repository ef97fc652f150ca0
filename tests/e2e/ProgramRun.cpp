/*
 * Starts the tested program in a child process with a chosen standard input and collects its
 * output, its status and its peak memory. runProgram prepares the input as a temporary file, a
 * pipe or a failing descriptor, then forks; the child wires up its descriptors and executes the
 * command, while the parent waits and reads the results back from temporary files. Everything the
 * child uses is made before the fork, and those files must outlive it. A piped input has a second
 * child, which writes while the parent waits.
 */
#include "ProgramRun.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "../JsonRecord.h"

namespace {

std::string makeTemporaryPath(const std::string& suffix) {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base != nullptr ? base : "/tmp") + "/modalcheck-XXXXXX" + suffix;
    // mkstemps overwrites the X's in place, so it needs a writable, null-terminated copy. It also
    // needs the suffix length, because the X's must stand just before the suffix.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = mkstemps(name.data(), static_cast<int>(suffix.size()));
    if (fd < 0)
        throw std::runtime_error("cannot create a temporary file");
    close(fd);
    return std::string(name.data());
}

void writeWholeFile(const std::string& path, const std::string& content) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(content.data(), static_cast<std::streamsize>(content.size()));
    if (!file)
        throw std::runtime_error("cannot write " + path);
}

} // namespace

std::vector<std::string> testWrapper() {
    std::vector<std::string> words;
    const char* wrapper = std::getenv("MODALCHECK_TEST_WRAPPER");
    // Words are split at white space only, so quotes have no effect; an unset variable gives no
    // words.
    std::istringstream split(wrapper != nullptr ? wrapper : "");
    std::string word;
    while (split >> word)
        words.push_back(word);
    return words;
}

TemporaryFile::TemporaryFile(const std::string& content, const std::string& suffix)
    : path_(makeTemporaryPath(suffix)) {
    writeWholeFile(path_, content);
}

TemporaryFile::~TemporaryFile() { std::remove(path_.c_str()); }

std::string programPath() { return MODALCHECK_BINARY; }

void execProgram(const std::vector<std::string>& arguments) {
    std::vector<std::string> words{programPath()};
    words.insert(words.end(), arguments.begin(), arguments.end());
    // The pointers lead into the strings of words, which must not change or move from here until
    // execv.
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(126);
}

std::string sourcePath(const std::string& relative) {
    return std::string(MODALCHECK_SOURCE_DIR) + "/" + relative;
}

// A file that can't be opened gives an empty string, not an error.
std::string readWholeFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

Stdin throughPipe(const Stdin& input) {
    struct stat status;
    if (input.kind == Stdin::Text)
        return Stdin{Stdin::Pipe, input.content};
    // A path that stat rejects also stays a File, so that the child meets the failure when it
    // opens it.
    if (input.kind == Stdin::File && stat(input.content.c_str(), &status) == 0 &&
        !S_ISDIR(status.st_mode))
        return Stdin{Stdin::Pipe, readWholeFile(input.content)};
    return input;
}

namespace {

// Writes the bytes into the pipe from a process of its own, in pieces of varying sizes, until
// the reader has them all or stops reading; gives its process id.
pid_t feedPipe(const std::string& content, int writeEnd) {
    pid_t feeder = fork();
    if (feeder == 0) {
        signal(SIGPIPE, SIG_DFL);
        std::size_t piece = 1;
        for (std::size_t at = 0; at < content.size();) {
            const std::size_t size = std::min(piece, content.size() - at);
            const ssize_t written = write(writeEnd, content.data() + at, size);
            if (written <= 0)
                _exit(0);
            // A write to a pipe may take fewer bytes than asked, so the position moves by what was
            // taken.
            at += std::size_t(written);
            // The sizes run 1, 8, 57, 400, 2801, 19608, 6183 and so on; the final + 1 keeps them
            // between 1 and 65537, never 0, which would end the loop early.
            piece = piece * 7 % 65537 + 1;
        }
        _exit(0);
    }
    // The reader sees the end of the input only once every copy of the write end is closed, this
    // process's included.
    close(writeEnd);
    return feeder;
}

// The bytes, as a descriptor whose reads fail with EIO after them: they end this process's
// memory just before a page it does not map, read through /proc/self/mem. A child reading the
// descriptor reads this process's memory, which must stay as it is until the child ends.
class FailingReadInput {
  public:
    explicit FailingReadInput(const std::string& content) {
        const std::size_t page = std::size_t(sysconf(_SC_PAGESIZE));
        // Rounds up to whole pages and adds one for the hole. With 4096-byte pages, 5000 bytes map
        // 12288: the hole starts at 8192 and the content at 3192, so its last byte touches the
        // hole. Empty content maps the hole alone, and the first read fails.
        nbMapped = (content.size() + page - 1) / page * page + page;
        mapped = static_cast<char*>(
            mmap(nullptr, nbMapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
        if (mapped == MAP_FAILED)
            throw std::runtime_error("cannot map the bytes of a failing input");
        char* const hole = mapped + nbMapped - page;
        munmap(hole, page);
        nbMapped -= page;
        std::copy(content.begin(), content.end(), hole - content.size());
        fd = open("/proc/self/mem", O_RDONLY);
        // An offset in /proc/self/mem is a memory address, so seeking there makes the content's
        // first byte the next one read.
        const off_t address = off_t(reinterpret_cast<uintptr_t>(hole - content.size()));
        if (fd < 0 || lseek(fd, address, SEEK_SET) != address)
            throw std::runtime_error("cannot read this process's memory");
    }
    ~FailingReadInput() {
        close(fd);
        munmap(mapped, nbMapped);
    }
    // A copy would close the same descriptor and unmap the same pages a second time.
    FailingReadInput(const FailingReadInput&) = delete;
    FailingReadInput& operator=(const FailingReadInput&) = delete;

    int fd = -1;

  private:
    char* mapped;
    std::size_t nbMapped;
};

} // namespace

RunResult runProgram(const std::vector<std::string>& arguments, const Stdin& input,
                     std::size_t addressSpaceBytes) {
    TemporaryFile out(""), err(""), peak("");
    std::string inputPath;
    std::unique_ptr<TemporaryFile> inputText;
    if (input.kind == Stdin::Text) {
        inputText = std::make_unique<TemporaryFile>(input.content);
        inputPath = inputText->path();
    } else if (input.kind == Stdin::File) {
        inputPath = input.content;
    }

    // The helper takes the file for the peak first, then the command to measure: the wrapper's
    // words if there are some, the program and its arguments.
    std::vector<std::string> words{PEAK_MEMORY_BINARY, peak.path()};
    std::vector<std::string> wrapper = testWrapper();
    words.insert(words.end(), wrapper.begin(), wrapper.end());
    words.push_back(programPath());
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    int pipeEnds[2] = {-1, -1};
    if (input.kind == Stdin::Pipe && pipe(pipeEnds) != 0)
        throw std::runtime_error("cannot create a pipe");
    std::unique_ptr<FailingReadInput> failing;
    if (input.kind == Stdin::FailingRead)
        failing = std::make_unique<FailingReadInput>(input.content);
    pid_t child = fork();
    if (child == 0) {
        if (input.kind == Stdin::Closed) {
            close(0);
        } else if (input.kind == Stdin::Pipe) {
            dup2(pipeEnds[0], 0);
            close(pipeEnds[0]);
            // If the program kept this write end open, it would wait forever for the end of its
            // own input.
            close(pipeEnds[1]);
        } else if (input.kind == Stdin::FailingRead) {
            dup2(failing->fd, 0);
            close(failing->fd);
        } else {
            int in = open(inputPath.c_str(), O_RDONLY);
            if (in < 0)
                _exit(125);
            dup2(in, 0);
            close(in);
        }
        int o = open(out.path().c_str(), O_WRONLY | O_TRUNC);
        int e = open(err.path().c_str(), O_WRONLY | O_TRUNC);
        dup2(o, 1);
        dup2(e, 2);
        close(o);
        close(e);
        if (addressSpaceBytes != 0) {
            // The limit is inherited through execv and fork, so it also binds the helper and a
            // wrapper, each process separately.
            struct rlimit limit = {addressSpaceBytes, addressSpaceBytes};
            setrlimit(RLIMIT_AS, &limit);
        }
        execv(argv[0], argv.data());
        _exit(126);
    }
    pid_t feeder = -1;
    if (input.kind == Stdin::Pipe) {
        // Closed before the feeder is forked, so that the feeder holds no read end. Otherwise,
        // when the program stops reading early, the feeder would block on a full pipe instead of
        // getting SIGPIPE, and the last waitpid would not return.
        close(pipeEnds[0]);
        feeder = feedPipe(input.content, pipeEnds[1]);
    }
    RunResult result;
    int wstatus = 0;
    // If the fork or the wait fails, the status stays -1000.
    if (child > 0 && waitpid(child, &wstatus, 0) == child) {
        result.peakKilobytes = std::atol(readWholeFile(peak.path()).c_str());
        if (WIFEXITED(wstatus))
            result.status = WEXITSTATUS(wstatus);
        else if (WIFSIGNALED(wstatus))
            result.status = -WTERMSIG(wstatus);
    }
    if (feeder > 0)
        waitpid(feeder, nullptr, 0);
    result.out = readWholeFile(out.path());
    result.err = readWholeFile(err.path());
    recordJsonLines(result.out);
    return result;
}
