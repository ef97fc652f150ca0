/*
 * Runs tasks in processes of their own, so that a crash or a hang costs one task and not the
 * batch. start forks the workers, each joined to the pool by a socket pair; give sends a task to
 * an idle one, and wait collects the replies. A worker, in serve, forks once more for each task,
 * captures its output in two files, waits for it under the deadline and sends back what report
 * makes of the end. The pool keeps one task at most per worker, so a reply needs no id. start
 * comes first, and give only while hasIdleWorker is true.
 */
#include "batch/WorkerPool.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

namespace {

using Clock = std::chrono::steady_clock;

// Frames between the pool and its workers: the length of what follows, then that many bytes.
bool writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        // Without MSG_NOSIGNAL, writing to a peer that has gone would raise SIGPIPE and end this
        // process instead of returning an error.
        const ssize_t written = send(fd, data, size, MSG_NOSIGNAL);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        size -= std::size_t(written);
    }
    return true;
}

bool readAll(int fd, char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t got = read(fd, data, size);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        data += got;
        size -= std::size_t(got);
    }
    return true;
}

bool sendFrame(int fd, const std::string& frame) {
    // The length goes in the machine's own byte order, which serves because both ends are forks of
    // one program.
    const uint64_t size = frame.size();
    return writeAll(fd, reinterpret_cast<const char*>(&size), sizeof size) &&
           writeAll(fd, frame.data(), frame.size());
}

bool receiveFrame(int fd, std::string& frame) {
    uint64_t size = 0;
    if (!readAll(fd, reinterpret_cast<char*>(&size), sizeof size))
        return false;
    frame.resize(std::size_t(size));
    return readAll(fd, frame.data(), frame.size());
}

// A file in memory for what a task's process writes on one stream.
int memoryFile(const char* name) {
    // Close-on-exec acts on this descriptor alone: the copies that dup2 makes at 1 and 2 stay open
    // across an exec.
    const int fd = memfd_create(name, MFD_CLOEXEC);
    if (fd >= 0)
        return fd;
    std::FILE* file = std::tmpfile();
    return file != nullptr ? dup(fileno(file)) : -1;
}

// Should it fail, the next task's text would follow this one's: the frame still tells.
void empty(int fd) {
    // The file position is shared with the forked task processes, so it must go back to 0 as well;
    // otherwise the next output would start after a gap.
    const bool emptied = ftruncate(fd, 0) == 0 && lseek(fd, 0, SEEK_SET) == 0;
    static_cast<void>(emptied);
}

std::string contentOf(int fd) {
    struct stat status {};
    std::string text;
    if (fstat(fd, &status) != 0 || status.st_size <= 0)
        return text;
    text.resize(std::size_t(status.st_size));
    std::size_t got = 0;
    while (got < text.size()) {
        // pread takes its own offset, since the shared position stands where the task stopped
        // writing.
        const ssize_t read = pread(fd, text.data() + got, text.size() - got, off_t(got));
        if (read < 0 && errno == EINTR)
            continue;
        if (read <= 0)
            break;
        got += std::size_t(read);
    }
    text.resize(got);
    return text;
}

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Waits for the process to end, killing it once the deadline has passed (0: none). SIGCHLD is
// blocked, so that its coming can be waited for with a timeout.
void waitFor(pid_t pid, Clock::time_point start, double killAfterSeconds,
             const sigset_t& childEnded, WorkerPool::Ended& finished) {
    struct rusage usage {};
    for (;;) {
        // With no deadline the call simply blocks; with one it only looks, and the sleep is left
        // to sigtimedwait below.
        const pid_t ended =
            wait4(pid, &finished.waitStatus, killAfterSeconds > 0 ? WNOHANG : 0, &usage);
        if (ended == pid)
            break;
        if (ended < 0 && errno != EINTR)
            return;
        if (ended != 0)
            continue;
        const double left = killAfterSeconds - secondsSince(start);
        if (left <= 0) {
            kill(pid, SIGKILL);
            finished.killed = true;
            // With the deadline at 0, the next wait4 blocks until the killed process is reaped,
            // and no second kill is sent.
            killAfterSeconds = 0; // wait for it to go
            continue;
        }
        timespec timeout{};
        // With a limit of 2.5 s and 1 s gone, left is 1.5: 1 second and 500000000 nanoseconds.
        timeout.tv_sec = time_t(left);
        timeout.tv_nsec = long((left - double(timeout.tv_sec)) * 1e9);
        // A SIGCHLD that came after wait4 looked is still pending, as it is blocked, and ends this
        // sleep at once. One left from an earlier task only causes another turn of the loop.
        sigtimedwait(&childEnded, nullptr, &timeout);
    }
    finished.seconds = secondsSince(start);
    finished.use = ResourceUse::of(usage);
}

} // namespace

WorkerPool::WorkerPool(unsigned nbWorkers, Work work, Report report, double killAfterSeconds)
    : nbWanted(nbWorkers > 0 ? nbWorkers : 1), work(std::move(work)), report(std::move(report)),
      killAfterSeconds(killAfterSeconds) {}

WorkerPool::~WorkerPool() {
    // All sockets are closed before the first waitpid, so the workers wind down side by side
    // rather than one after another.
    for (Worker& worker : workers) {
        if (worker.socket >= 0)
            close(worker.socket); // the worker reads the end and ends
    }
    for (Worker& worker : workers) {
        int status = 0;
        if (worker.pid > 0)
            while (waitpid(worker.pid, &status, 0) < 0 && errno == EINTR) {
            }
    }
}

bool WorkerPool::start() {
    // Ignored, SIGCHLD would take the ends of the tasks' processes away from their workers.
    signal(SIGCHLD, SIG_DFL);
    std::fflush(nullptr); // nothing buffered is written twice
    for (unsigned i = 0; i < nbWanted; ++i) {
        int ends[2];
        if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
            break;
        const pid_t pid = fork();
        if (pid == 0) {
            // A copy of another worker's pool end kept here would hold that socket open, and that
            // worker would not read the end when the pool closes it.
            for (const Worker& other : workers)
                close(other.socket);
            close(ends[0]);
            // serve leaves through _exit, so the child never runs on into the rest of this loop.
            serve(ends[1]);
        }
        // The pool must not keep the worker's end: only when no process holds it does a read here
        // tell that the worker has gone.
        close(ends[1]);
        if (pid < 0) {
            close(ends[0]);
            break;
        }
        Worker worker;
        worker.pid = pid;
        worker.socket = ends[0];
        workers.push_back(worker);
    }
    // Fewer workers than wanted will do; only having none is a failure.
    return !workers.empty();
}

bool WorkerPool::hasIdleWorker() const {
    for (const Worker& worker : workers)
        if (worker.socket >= 0 && !worker.busy)
            return true;
    return false;
}

bool WorkerPool::hasTaskOut() const {
    for (const Worker& worker : workers)
        if (worker.busy)
            return true;
    return false;
}

// Does nothing when no worker is idle, so the task would be lost without a word: ask hasIdleWorker
// first.
void WorkerPool::give(uint64_t id, const std::string& task) {
    for (Worker& worker : workers) {
        if (worker.socket < 0 || worker.busy)
            continue;
        worker.busy = true;
        worker.taskId = id;
        // Kept so that lost can still report on the task if the worker dies with it.
        worker.task = task;
        worker.received.clear();
        sendFrame(worker.socket, task); // a worker that has gone is seen by wait
        return;
    }
}

// Returns one finished task, or nothing once the timeout has passed; a negative timeout sets no
// limit, so use it only while hasTaskOut is true, or there is nothing to wait for.
std::optional<WorkerPool::Finished> WorkerPool::wait(int timeoutMilliseconds) {
    const Clock::time_point start = Clock::now();
    for (;;) {
        std::vector<pollfd> watched;
        std::vector<Worker*> watching;
        for (Worker& worker : workers) {
            if (!worker.busy)
                continue;
            watched.push_back(pollfd{worker.socket, POLLIN, 0});
            watching.push_back(&worker);
        }
        int timeout = timeoutMilliseconds;
        if (timeoutMilliseconds >= 0) {
            const auto waited =
                std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
            // Counted from the start of the call, so that interruptions and replies arriving in
            // pieces do not lengthen the wait.
            timeout = std::max(0, timeoutMilliseconds - int(waited.count()));
        }
        const int ready = poll(watched.data(), watched.size(), timeout);
        if (ready == 0)
            return std::nullopt;
        if (ready < 0)
            continue; // interrupted
        for (std::size_t i = 0; i < watched.size(); ++i) {
            if (watched[i].revents == 0)
                continue;
            Worker& worker = *watching[i];
            char buffer[65536];
            const ssize_t got = read(worker.socket, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                return lost(worker);
            worker.received.append(buffer, std::size_t(got));
            Finished finished;
            // Other sockets that were ready keep their data, and the poll of the next call finds
            // them again.
            if (collect(worker, finished))
                return finished;
        }
    }
}

bool WorkerPool::collect(Worker& worker, Finished& finished) {
    uint64_t size = 0;
    if (worker.received.size() < sizeof size)
        return false;
    std::memcpy(&size, worker.received.data(), sizeof size);
    // The header is subtracted rather than added to size, which cannot overflow. A reply of 5
    // bytes is complete once 8 + 5 = 13 have come.
    if (worker.received.size() - sizeof size < size)
        return false;
    finished.id = worker.taskId;
    finished.reply = worker.received.substr(sizeof size, std::size_t(size));
    worker.received.clear();
    worker.busy = false;
    return true;
}

// Stands in for the reply of a worker whose socket has ended: report runs here, in the pool's
// process, with started false. The worker is not replaced; its socket of -1 keeps give and wait
// away from it, and its pid of -1 keeps the destructor from waiting for it again.
WorkerPool::Finished WorkerPool::lost(Worker& worker) {
    Ended ended;
    ended.started = false;
    int status = 0;
    if (waitpid(worker.pid, &status, 0) == worker.pid && WIFSIGNALED(status))
        ended.err = "its worker was killed by signal " + std::to_string(WTERMSIG(status));
    else
        ended.err = "its worker ended";
    close(worker.socket);
    worker.socket = -1;
    worker.pid = -1;
    worker.busy = false;
    return Finished{worker.taskId, report(worker.task, ended)};
}

void WorkerPool::serve(int socket) {
    // The worker goes with the batch, and its tasks' processes with it.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // Tasks read an empty standard input instead of sharing the batch's own.
    const int nothing = open("/dev/null", O_RDONLY);
    dup2(nothing, 0);
    close(nothing);
    const int out = memoryFile("modalcheck-out");
    const int err = memoryFile("modalcheck-err");
    sigset_t childEnded, before;
    sigemptyset(&childEnded);
    sigaddset(&childEnded, SIGCHLD);
    // Blocked before the first task is forked, as waitFor needs; the earlier mask is kept for the
    // tasks.
    sigprocmask(SIG_BLOCK, &childEnded, &before);
    for (std::string task; receiveFrame(socket, task);) {
        const Ended ended = runTask(task, out, err, childEnded, before, socket);
        if (!sendFrame(socket, report(task, ended)))
            break;
    }
    // _exit skips the destructors and exit handlers copied from the pool's process, which are not
    // the worker's to run.
    _exit(0);
}

WorkerPool::Ended WorkerPool::runTask(const std::string& task, int out, int err,
                                      const sigset_t& childEnded, const sigset_t& before,
                                      int socket) {
    Ended ended;
    empty(out);
    empty(err);
    const Clock::time_point start = Clock::now();
    // Without both files the output could not be captured, so the task counts as not started.
    const pid_t pid = out >= 0 && err >= 0 ? fork() : -1;
    if (pid == 0) {
        // A signal mask passes through fork, so the task would otherwise run with SIGCHLD blocked.
        sigprocmask(SIG_SETMASK, &before, nullptr);
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // Held open by the task, the socket would hide the worker's death from the pool.
        close(socket);
        dup2(out, 1);
        dup2(err, 2);
        close(out);
        close(err);
        const int status = work(task);
        // _exit does not flush stdio, so output still buffered would be missing from the captured
        // files.
        std::fflush(nullptr);
        _exit(status);
    }
    if (pid < 0) {
        ended.started = false;
        ended.err = std::string("no process could be made for it: ") + std::strerror(errno);
        return ended;
    }
    waitFor(pid, start, killAfterSeconds, childEnded, ended);
    // Read only after the process has ended, when what it wrote is all there; a killed task's
    // partial output is kept too.
    ended.out = contentOf(out);
    ended.err = contentOf(err);
    return ended;
}
