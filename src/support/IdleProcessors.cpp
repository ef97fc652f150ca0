#include "support/IdleProcessors.h"

#include <dirent.h>
#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "support/WorkerThreads.h"

namespace {

// What a small file of the system holds; empty when it cannot be read. Plain reads keep the
// streams library, and its start-up, out of the program.
std::string wholeFile(const std::string& path) {
    std::string text;
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return text;
    char block[4096];
    for (ssize_t got; (got = read(fd, block, sizeof block)) > 0;)
        text.append(block, std::size_t(got));
    close(fd);
    return text;
}

// The runnable tasks of the machine, this process's thread that reads included, from
// /proc/loadavg ("0.52 0.58 0.59 3/467 8913"); nothing when it cannot be read.
std::optional<unsigned> nbRunnable() {
    unsigned running = 0;
    if (std::sscanf(wholeFile("/proc/loadavg").c_str(), "%*s %*s %*s %u/", &running) != 1 ||
        running == 0)
        return std::nullopt;
    return running;
}

// The quota of one cgroup's directory in cgroup v2 ("max 100000", "150000 100000") or v1
// (cpu.cfs_quota_us, -1 for none, and cpu.cfs_period_us).
std::optional<unsigned> quotaIn(const std::string& directory, bool version2) {
    long long quota = -1, period = 0;
    if (version2) {
        char first[32];
        if (std::sscanf(wholeFile(directory + "/cpu.max").c_str(), "%31s %lld", first,
                        &period) != 2 ||
            std::strcmp(first, "max") == 0)
            return std::nullopt;
        quota = std::atoll(first);
    } else {
        quota = std::atoll(wholeFile(directory + "/cpu.cfs_quota_us").c_str());
        period = std::atoll(wholeFile(directory + "/cpu.cfs_period_us").c_str());
    }
    if (quota <= 0 || period <= 0)
        return std::nullopt;
    return unsigned(std::max<long long>(1, (quota + period - 1) / period));
}

} // namespace

std::set<unsigned> IdleProcessors::allowedProcessors() {
    std::set<unsigned> allowed;
    cpu_set_t cpus;
    if (sched_getaffinity(0, sizeof cpus, &cpus) == 0) {
        for (unsigned cpu = 0; cpu < CPU_SETSIZE; ++cpu)
            if (CPU_ISSET(cpu, &cpus))
                allowed.insert(cpu);
    }
    if (allowed.empty())
        allowed.insert(0);
    return allowed;
}

// The cgroup of the process and every one above it may each have a quota: the least counts.
std::optional<unsigned> IdleProcessors::quotaOf(const std::string& cgroupLines,
                                                const std::string& cgroupRoot) {
    std::optional<unsigned> least;
    for (std::size_t begin = 0; begin < cgroupLines.size();) {
        const std::size_t end = std::min(cgroupLines.find('\n', begin), cgroupLines.size());
        const std::string line = cgroupLines.substr(begin, end - begin);
        begin = end + 1;
        const std::size_t first = line.find(':');
        const std::size_t second = line.find(':', first + 1);
        if (first == line.npos || second == line.npos)
            continue;
        const std::string controllers = "," + line.substr(first + 1, second - first - 1) + ",";
        const bool version2 = controllers == ",,";
        if (!version2 && controllers.find(",cpu,") == controllers.npos)
            continue;
        std::string path = line.substr(second + 1);
        const std::string root = cgroupRoot + (version2 ? "" : "/cpu");
        for (;;) {
            if (const std::optional<unsigned> quota = quotaIn(root + path, version2))
                least = least ? std::min(*least, *quota) : *quota;
            if (path.empty() || path == "/")
                break;
            path.erase(path.rfind('/'));
        }
    }
    return least;
}

// A task's processor is the one it last ran on, the 39th field of its stat line, which is the
// 37th after the parenthesis that closes its name (a name may hold spaces and parentheses).
unsigned IdleProcessors::nbBusy(const std::set<unsigned>& allowed, const std::string& procRoot) {
    std::set<unsigned> busy;
    const std::string own = std::to_string(getpid());
    DIR* processes = opendir(procRoot.c_str());
    if (processes == nullptr)
        return 0;
    while (const dirent* process = readdir(processes)) {
        if (process->d_name[0] < '0' || process->d_name[0] > '9' || own == process->d_name)
            continue;
        const std::string tasksPath = procRoot + "/" + process->d_name + "/task";
        DIR* tasks = opendir(tasksPath.c_str());
        if (tasks == nullptr)
            continue;
        while (const dirent* task = readdir(tasks)) {
            if (task->d_name[0] == '.')
                continue;
            char line[1024];
            const int fd = open((tasksPath + "/" + task->d_name + "/stat").c_str(), O_RDONLY);
            const ssize_t size = fd < 0 ? -1 : read(fd, line, sizeof line - 1);
            if (fd >= 0)
                close(fd);
            if (size <= 0)
                continue;
            line[size] = '\0';
            // The state, field 3, then fields 4 to 38, then the processor, field 39.
            const char* field = std::strrchr(line, ')');
            char state = ' ';
            unsigned processor = 0;
            if (field != nullptr && std::sscanf(field + 1, " %c", &state) == 1 && state == 'R') {
                for (int skipped = 0; skipped < 37 && field != nullptr; ++skipped)
                    field = std::strchr(field + 1, ' ');
                if (field != nullptr && std::sscanf(field, " %u", &processor) == 1 &&
                    allowed.count(processor) != 0)
                    busy.insert(processor);
            }
        }
        closedir(tasks);
    }
    closedir(processes);
    return unsigned(busy.size());
}

IdleProcessors::IdleProcessors() {
    const std::set<unsigned> allowed = allowedProcessors();
    unsigned nbUsable = unsigned(allowed.size());
    if (const std::optional<unsigned> quota = quotaOf(wholeFile("/proc/self/cgroup"), "/sys/fs/cgroup"))
        nbUsable = std::min(nbUsable, *quota);
    const std::optional<unsigned> running = nbRunnable();
    const long nbOnline = sysconf(_SC_NPROCESSORS_ONLN);
    if (nbUsable <= 1 || !running || *running == 1) {
        known = nbUsable; // alone, or no telling
    } else if (nbOnline > 0 && allowed.size() >= std::size_t(nbOnline)) {
        // Every processor of the machine is allowed: the others run on some of them.
        const unsigned nbOthers = *running - 1;
        known = std::min<unsigned>(nbUsable, unsigned(allowed.size()) - std::min<unsigned>(
                                                                     unsigned(allowed.size()), nbOthers));
    } else {
        counter = std::make_unique<WorkerThreads>(1);
        std::packaged_task<unsigned()> task([allowed, nbUsable] {
            return std::min<unsigned>(nbUsable, unsigned(allowed.size()) - nbBusy(allowed, "/proc"));
        });
        counted = task.get_future();
        counter->run([task = std::make_shared<std::packaged_task<unsigned()>>(std::move(task))] {
            (*task)();
        });
    }
}

IdleProcessors::~IdleProcessors() = default;

std::optional<unsigned> IdleProcessors::countIfKnown() {
    if (!known && counted.valid() &&
        counted.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
        known = counted.get();
    return known;
}

unsigned IdleProcessors::count() {
    if (!known)
        known = counted.get();
    return *known;
}
