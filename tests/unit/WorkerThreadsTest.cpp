// The threads that read the blocks of a long answer: every task runs once, what one throws
// reaches its future, and the threads go without running or leaking what is still queued.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

#include "support/WorkerThreads.h"

namespace {

TEST(WorkerThreads, EveryTaskRunsOnceOnTheThreads) {
    for (unsigned nbThreads : {1u, 2u, 4u}) {
        std::vector<int> results(500, 0);
        std::vector<std::thread::id> runners(results.size());
        {
            WorkerThreads workers(nbThreads);
            std::vector<std::future<void>> done;
            for (std::size_t task = 0; task < results.size(); ++task)
                done.push_back(workers.run([&results, &runners, task] {
                    results[task] += int(task) * 3 + 1;
                    runners[task] = std::this_thread::get_id();
                }));
            for (std::future<void>& future : done)
                future.get();
        }
        int nbWrong = 0, nbOnTheCaller = 0;
        for (std::size_t task = 0; task < results.size(); ++task) {
            nbWrong += results[task] != int(task) * 3 + 1;
            nbOnTheCaller += runners[task] == std::this_thread::get_id();
        }
        EXPECT_EQ(nbWrong, 0) << nbThreads << " threads";
        EXPECT_EQ(nbOnTheCaller, 0) << nbThreads << " threads";
    }
}

TEST(WorkerThreads, OneThreadRunsTheTasksInTheOrderGiven) {
    std::vector<int> order;
    std::mutex guard;
    WorkerThreads workers(1);
    std::vector<std::future<void>> done;
    for (int task = 0; task < 200; ++task)
        done.push_back(workers.run([&, task] {
            std::lock_guard<std::mutex> lock(guard);
            order.push_back(task);
        }));
    for (std::future<void>& future : done)
        future.get();
    std::vector<int> expected;
    for (int task = 0; task < 200; ++task)
        expected.push_back(task);
    EXPECT_EQ(order, expected);
}

// The reader's threads may run out of memory: the main thread sees it when it joins the block.
TEST(WorkerThreads, WhatATaskThrowsReachesItsFutureAndTheThreadGoesOn) {
    WorkerThreads workers(2);
    std::future<void> failed = workers.run([] { throw std::bad_alloc(); });
    std::atomic<int> nbRun{0};
    std::vector<std::future<void>> after;
    for (int task = 0; task < 10; ++task)
        after.push_back(workers.run([&nbRun] { ++nbRun; }));
    EXPECT_THROW(failed.get(), std::bad_alloc);
    for (std::future<void>& future : after)
        EXPECT_NO_THROW(future.get());
    EXPECT_EQ(nbRun.load(), 10);
}

// The threads go while their one thread is busy and tasks wait: those are dropped, with what
// they hold, and their futures say so; the ones that ran are the first given.
TEST(WorkerThreads, DestroyedWithTasksQueuedDropsThemSafely) {
    auto held = std::make_shared<int>(7);
    std::promise<void> started, release;
    std::shared_future<void> released = release.get_future().share();
    std::vector<std::future<void>> done;
    std::vector<int> ran(50, 0);
    auto workers = std::make_unique<WorkerThreads>(1);
    done.push_back(workers->run([&started, released] {
        started.set_value();
        released.wait();
    }));
    for (std::size_t task = 1; task < ran.size(); ++task)
        done.push_back(workers->run([held, &ran, task] { ran[task] = 1; }));
    started.get_future().wait();
    std::thread destroyer([&workers] { workers.reset(); });
    // The destroyer is most likely waiting for the busy task by now; if not, a few more run.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    release.set_value();
    destroyer.join();
    EXPECT_NO_THROW(done[0].get());
    std::size_t nbRan = 0;
    for (std::size_t task = 1; task < ran.size(); ++task) {
        if (ran[task] == 1) {
            EXPECT_EQ(nbRan + 1, task) << "task " << task << " ran after one dropped";
            EXPECT_NO_THROW(done[task].get());
            ++nbRan;
        } else {
            try {
                done[task].get();
                ADD_FAILURE() << "task " << task << " neither ran nor was dropped";
            } catch (const std::future_error& error) {
                EXPECT_EQ(error.code(), std::future_errc::broken_promise) << "task " << task;
            }
        }
    }
    done.clear(); // a future may hold its task until it goes
    EXPECT_EQ(held.use_count(), 1) << "a dropped task is still held";
}

TEST(WorkerThreads, WithoutThreadsATaskRunsWhenGiven) {
    WorkerThreads workers(0);
    std::thread::id runner;
    bool ran = false;
    std::future<void> done = workers.run([&] {
        ran = true;
        runner = std::this_thread::get_id();
    });
    EXPECT_TRUE(ran); // before its future is asked
    EXPECT_EQ(runner, std::this_thread::get_id());
    EXPECT_NO_THROW(done.get());
    std::future<void> failed;
    EXPECT_NO_THROW(failed = workers.run([] { throw std::bad_alloc(); }));
    EXPECT_THROW(failed.get(), std::bad_alloc);
}

} // namespace
