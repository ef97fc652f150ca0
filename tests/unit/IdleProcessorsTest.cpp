// How many processors a long answer is read on: those the run may use, no more than a CPU
// quota grants, less those other tasks keep busy.
#include <gtest/gtest.h>
#include <sched.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "support/IdleProcessors.h"

namespace {

namespace fs = std::filesystem;

// A directory of files made for one test, gone with it.
class FileTree {
  public:
    // The process id in the name keeps test programs that run side by side apart. Two trees alive
    // at once in one process would share a directory, and the second would empty it under the
    // first.
    FileTree() : root(fs::temp_directory_path() / ("modalcheck-tree-" + std::to_string(getpid()))) {
        // A run that ended without its destructor may have left files under the same process id.
        // They must go, since stray files would count as quotas or tasks.
        fs::remove_all(root);
    }
    ~FileTree() { fs::remove_all(root); }
    void write(const std::string& path, const std::string& text) const {
        // The root itself is made here too, so path() names a directory that does not exist until
        // the first write.
        fs::create_directories((root / path).parent_path());
        // The unnamed stream closes at the end of the statement, so the text can be read once
        // write returns. Writing a path again replaces its text, which the quota test relies on.
        std::ofstream(root / path) << text;
    }
    std::string path() const { return root.string(); }

  private:
    fs::path root;
};

TEST(IdleProcessors, TheQuotaOfTheCgroupAndOfThoseAboveItCountsTheLeast) {
    FileTree cgroups;
    // 250000 of each 100000 is two and a half processors, which rounds up to 3; the "max" above it
    // sets no limit.
    cgroups.write("a/b/cpu.max", "250000 100000\n");
    cgroups.write("a/cpu.max", "max 100000\n");
    EXPECT_EQ(IdleProcessors::quotaOf("0::/a/b\n", cgroups.path()), std::optional<unsigned>(3));
    // The parent now grants 1.5, rounded up to 2, which is below the child's 3 and so wins.
    cgroups.write("a/cpu.max", "150000 100000\n");
    EXPECT_EQ(IdleProcessors::quotaOf("0::/a/b\n", cgroups.path()), std::optional<unsigned>(2));
    cgroups.write("a/b/cpu.max", "max 100000\n");
    cgroups.write("a/cpu.max", "max 100000\n");
    EXPECT_EQ(IdleProcessors::quotaOf("0::/a/b\n", cgroups.path()), std::nullopt);
    cgroups.write("cpu.max", "50000 100000\n"); // a container's own root
    EXPECT_EQ(IdleProcessors::quotaOf("0::/\n", cgroups.path()), std::optional<unsigned>(1));

    // Version 1: the cpu controller's hierarchy, -1 for no quota.
    cgroups.write("cpu/x/cpu.cfs_quota_us", "400000\n");
    cgroups.write("cpu/x/cpu.cfs_period_us", "100000\n");
    // The cpu controller is one name in the list "cpu,cpuacct". The cpu.max left at the root would
    // give 1, so the answer 4 shows that it is not consulted for these lines.
    const std::string lines = "5:memory:/x\n4:cpu,cpuacct:/x\n1:name=systemd:/x\n";
    EXPECT_EQ(IdleProcessors::quotaOf(lines, cgroups.path()), std::optional<unsigned>(4));
    cgroups.write("cpu/x/cpu.cfs_quota_us", "-1\n");
    EXPECT_EQ(IdleProcessors::quotaOf(lines, cgroups.path()), std::nullopt);
    EXPECT_EQ(IdleProcessors::quotaOf("", cgroups.path()), std::nullopt);
}

// The stat line of a task in the given state, last run on the given processor.
std::string statLine(unsigned pid, const std::string& name, char state, unsigned processor) {
    std::string line = std::to_string(pid) + " (" + name + ") " + state;
    // Fields 4 to 38 hold their own numbers, so the processor lands in field 39, and a reader one
    // field off would get 38 or 0.
    for (int field = 4; field < 39; ++field)
        line += " " + std::to_string(field);
    return line + " " + std::to_string(processor) + " 0 0 0 0 0 0 0 0 0 0 0 0 0\n";
}

TEST(IdleProcessors, OnlyTasksOfOthersThatRunOnAllowedProcessorsMakeThemBusy) {
    FileTree proc;
    proc.write("100/task/100/stat", statLine(100, "solver", 'R', 1));
    proc.write("100/task/101/stat", statLine(101, "solver", 'R', 1)); // the same processor
    proc.write("200/task/200/stat", statLine(200, "a (tricky) name", 'R', 3));
    proc.write("300/task/300/stat", statLine(300, "sleeper", 'S', 2));
    proc.write("400/task/400/stat", statLine(400, "elsewhere", 'R', 9));
    const std::string own = std::to_string(getpid());
    proc.write(own + "/task/" + own + "/stat", statLine(unsigned(getpid()), "self", 'R', 2));
    proc.write("self/task/1/stat", statLine(1, "not a process", 'R', 0));
    // Processors 1 and 3 count, the first only once for its two tasks. Processor 2 has just a
    // sleeper and the test's own task, 9 is not allowed, and "self" is not a process number.
    EXPECT_EQ(IdleProcessors::nbBusy({0, 1, 2, 3}, proc.path()), 2u);
    EXPECT_EQ(IdleProcessors::nbBusy({0, 2}, proc.path()), 0u);
    EXPECT_EQ(IdleProcessors::nbBusy({1, 9}, proc.path()), 2u);
    EXPECT_EQ(IdleProcessors::nbBusy({1}, proc.path() + "/nowhere"), 0u);
}

TEST(IdleProcessors, CountsNoMoreThanTheProcessorsTheRunMayUse) {
    cpu_set_t cpus;
    ASSERT_EQ(sched_getaffinity(0, sizeof cpus, &cpus), 0);
    EXPECT_EQ(IdleProcessors::allowedProcessors().size(), std::size_t(CPU_COUNT(&cpus)));
    IdleProcessors idle;
    const unsigned count = idle.count();
    EXPECT_LE(count, unsigned(CPU_COUNT(&cpus)));
    EXPECT_EQ(idle.countIfKnown(), std::optional<unsigned>(count));

    // A thread allowed two processors of the machine, as under taskset -c.
    const std::set<unsigned> allowed = IdleProcessors::allowedProcessors();
    if (allowed.size() < 3)
        return;
    std::thread pinned([&] {
        cpu_set_t two;
        CPU_ZERO(&two);
        // The loop has no check for the end of the set; the return above for fewer than three
        // processors is what keeps the iterator inside it.
        for (auto cpu = allowed.begin(); CPU_COUNT(&two) < 2; ++cpu)
            CPU_SET(*cpu, &two);
        // Process id 0 means the calling thread, so the narrowing dies with this thread and later
        // tests keep their processors.
        ASSERT_EQ(sched_setaffinity(0, sizeof two, &two), 0);
        EXPECT_EQ(IdleProcessors::allowedProcessors().size(), 2u);
        IdleProcessors ofTwo;
        EXPECT_LE(ofTwo.count(), 2u);
    });
    pinned.join();
}

} // namespace
