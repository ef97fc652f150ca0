// Tasks in processes of their own: what each writes is handed back with how it ended, a task
// that dies or outlives its time touches no other, and replies come as the tasks end.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <string>

#include "batch/WorkerPool.h"

namespace {

// The task names what its process does: "kill" dies by SIGKILL, "hang" sleeps, anything else
// writes itself on both streams and ends with its length as status.
int work(const std::string& task) {
    if (task == "kill")
        raise(SIGKILL);
    if (task == "hang")
        sleep(30);
    std::printf("out %s", task.c_str());
    std::fprintf(stderr, "err %s", task.c_str());
    return int(task.size());
}

std::string report(const std::string& task, const WorkerPool::Ended& ended) {
    std::string how = !ended.started ? "not started"
                      : ended.killed ? "killed by the pool"
                      : WIFSIGNALED(ended.waitStatus)
                          ? "signal " + std::to_string(WTERMSIG(ended.waitStatus))
                          : "status " + std::to_string(WEXITSTATUS(ended.waitStatus));
    return task + ": " + how + " [" + ended.out + "] [" + ended.err + "]";
}

std::map<uint64_t, std::string> runAll(unsigned nbWorkers, const std::vector<std::string>& tasks,
                                       double killAfterSeconds) {
    WorkerPool pool(nbWorkers, work, report, killAfterSeconds);
    EXPECT_TRUE(pool.start());
    std::map<uint64_t, std::string> replies;
    std::size_t next = 0;
    while (next < tasks.size() || pool.hasTaskOut()) {
        while (next < tasks.size() && pool.hasIdleWorker()) {
            pool.give(next, tasks[next]);
            ++next;
        }
        if (const std::optional<WorkerPool::Finished> finished = pool.wait(-1))
            replies[finished->id] = finished->reply;
    }
    return replies;
}

TEST(WorkerPool, EveryTaskIsHandedBackWithWhatItsProcessWroteAndHowItEnded) {
    for (const unsigned nbWorkers : {1u, 3u}) {
        const std::map<uint64_t, std::string> replies =
            runAll(nbWorkers, {"a", "kill", "bcd", "", "ef"}, 0);
        ASSERT_EQ(replies.size(), 5u);
        EXPECT_EQ(replies.at(0), "a: status 1 [out a] [err a]");
        EXPECT_EQ(replies.at(1), "kill: signal 9 [] []");
        EXPECT_EQ(replies.at(2), "bcd: status 3 [out bcd] [err bcd]");
        EXPECT_EQ(replies.at(3), ": status 0 [out ] [err ]");
        EXPECT_EQ(replies.at(4), "ef: status 2 [out ef] [err ef]");
    }
}

// A task's process still running past the time given is killed; the worker goes on.
TEST(WorkerPool, ATaskThatOutlivesItsTimeIsKilled) {
    const std::map<uint64_t, std::string> replies = runAll(1, {"hang", "a"}, 0.2);
    ASSERT_EQ(replies.size(), 2u);
    EXPECT_EQ(replies.at(0), "hang: killed by the pool [] []");
    EXPECT_EQ(replies.at(1), "a: status 1 [out a] [err a]");
}

// Nothing ends within the time waited for: no reply yet, and the task is still out.
TEST(WorkerPool, AWaitWithATimeLimitMayEndWithoutAReply) {
    WorkerPool pool(1, work, report, 0.5);
    ASSERT_TRUE(pool.start());
    pool.give(7, "hang");
    EXPECT_FALSE(pool.wait(20).has_value());
    EXPECT_TRUE(pool.hasTaskOut());
    const std::optional<WorkerPool::Finished> finished = pool.wait(-1);
    ASSERT_TRUE(finished.has_value());
    EXPECT_EQ(finished->id, 7u);
    EXPECT_EQ(finished->reply, "hang: killed by the pool [] []");
}

} // namespace
