#ifndef MODALCHECK_WORKERPOOL_H
#define MODALCHECK_WORKERPOOL_H

#include <signal.h>
#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "support/ResourceUse.h"

// Tasks, each run in a process of its own: the pool forks its workers when it starts, and a
// worker forks one process per task, which runs the work and ends. What that process writes
// on standard output and standard error is kept (in memory files, so that no pipe can fill)
// and handed back with how it ended and what it used. A crash, an exhausted memory or a hang
// in one task's process touches no other task.
class WorkerPool {
  public:
    // How a task's process ended, as its worker saw it.
    struct Ended {
        int waitStatus = 0;  // as waitpid gives it
        bool started = true; // false: no process could be made for it, or its worker ended
        bool killed = false; // by the pool, the task having outlived killAfterSeconds
        double seconds = 0;  // real time from the start of its process to its end
        ResourceUse use;     // of its process
        std::string out;
        std::string err; // when not started, why
    };
    struct Finished {
        uint64_t id = 0;
        std::string reply; // what report made of the task's end
    };
    // Runs in the task's process, with standard input empty; returns its exit status.
    using Work = std::function<int(const std::string& task)>;
    // Runs in the worker once the task's process has ended (in the pool's own process when
    // the worker itself is gone): what is handed back for the task.
    using Report = std::function<std::string(const std::string& task, const Ended& ended)>;

    // killAfterSeconds: 0, never; otherwise the task's process is killed that long after its
    // start.
    WorkerPool(unsigned nbWorkers, Work work, Report report, double killAfterSeconds);
    ~WorkerPool(); // the workers end once their task is done
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    bool start(); // false when not one worker could be started (errno tells why)
    bool hasIdleWorker() const;
    bool hasTaskOut() const;
    void give(uint64_t id, const std::string& task); // to an idle worker
    // The next task to end, one being out; nothing when none ended within the time given
    // (negative: no limit).
    std::optional<Finished> wait(int timeoutMilliseconds);

  private:
    struct Worker {
        pid_t pid = -1;
        int socket = -1;
        bool busy = false;
        uint64_t taskId = 0;
        std::string task;
        std::string received; // of the frame under way
    };

    const unsigned nbWanted;
    const Work work;
    const Report report;
    const double killAfterSeconds;
    std::vector<Worker> workers;

    [[noreturn]] void serve(int socket);
    Ended runTask(const std::string& task, int out, int err, const sigset_t& childEnded,
                  const sigset_t& before, int socket);
    bool collect(Worker& worker, Finished& finished); // false: its frame is not whole yet
    Finished lost(Worker& worker);                    // the worker itself has ended
};

#endif
