#ifndef MODALCHECK_IDLEPROCESSORS_H
#define MODALCHECK_IDLEPROCESSORS_H

#include <future>
#include <memory>
#include <optional>
#include <set>
#include <string>

class WorkerThreads;

// How many of the processors this process may use are idle: those its affinity allows (as
// taskset and cgroup cpusets set it), no more than a cgroup CPU quota grants, less those that
// other tasks run or wait on now. When the process may use some processors of the machine only
// and other tasks run, finding which processors they are on looks at every task of the
// machine, which takes a few milliseconds: that count is made on a thread of its own, while the
// caller goes on.
class IdleProcessors {
  public:
    IdleProcessors(); // starts counting
    ~IdleProcessors();
    IdleProcessors(const IdleProcessors&) = delete;
    IdleProcessors& operator=(const IdleProcessors&) = delete;

    std::optional<unsigned> countIfKnown(); // nothing while the count is being made
    unsigned count();                       // waits for it

    // What the count is made of, for the tests.
    static std::set<unsigned> allowedProcessors();
    // The processors a CPU quota grants (its quota over its period, rounded up), from the lines
    // of /proc/self/cgroup and the root of the cgroup file systems; nothing without a quota.
    static std::optional<unsigned> quotaOf(const std::string& cgroupLines,
                                           const std::string& cgroupRoot);
    // The processors of allowed that tasks of other processes run or wait on, from the tasks
    // of the proc file system at procRoot.
    static unsigned nbBusy(const std::set<unsigned>& allowed, const std::string& procRoot);

  private:
    std::optional<unsigned> known;
    std::unique_ptr<WorkerThreads> counter;
    std::future<unsigned> counted;
};

#endif
