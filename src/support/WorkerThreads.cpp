/*
 * Runs tasks on a fixed set of threads that take them from one queue, oldest first. The mutex
 * guards both the queue and the stopping flag, and idle threads sleep until one of them changes.
 */
#include "support/WorkerThreads.h"

#include <limits.h>

#include <algorithm>

WorkerThreads::WorkerThreads(unsigned nbThreads) {
    pthread_attr_t attributes;
    if (nbThreads == 0 || pthread_attr_init(&attributes) != 0)
        return;
    pthread_attr_setstacksize(&attributes, std::max<std::size_t>(stackBytes, PTHREAD_STACK_MIN));
    for (unsigned i = 0; i < nbThreads; ++i) {
        pthread_t thread;
        if (pthread_create(&thread, &attributes, work, this) != 0)
            break; // fewer threads do the same work
        threads.push_back(thread);
    }
    pthread_attr_destroy(&attributes);
}

WorkerThreads::~WorkerThreads() {
    {
        std::lock_guard<std::mutex> lock(guard);
        // Set under the lock, so that a thread between testing the flag and falling asleep cannot
        // miss the wake-up.
        stopping = true;
    }
    given.notify_all();
    for (pthread_t thread : threads)
        pthread_join(thread, nullptr);
}

std::future<void> WorkerThreads::run(std::function<void()> task) {
    std::packaged_task<void()> packaged(std::move(task));
    std::future<void> done = packaged.get_future();
    // With no thread to take it, the task runs here and its future is ready on return.
    if (threads.empty()) {
        packaged();
        return done;
    }
    {
        std::lock_guard<std::mutex> lock(guard);
        tasks.push_back(std::move(packaged));
    }
    given.notify_one();
    return done;
}

void* WorkerThreads::work(void* self) {
    pthread_setname_np(pthread_self(), "modalcheck-work"); // as ps and perf show it
    WorkerThreads& pool = *static_cast<WorkerThreads*>(self);
    for (;;) {
        std::packaged_task<void()> task;
        {
            std::unique_lock<std::mutex> lock(pool.guard);
            pool.given.wait(lock, [&] { return pool.stopping || !pool.tasks.empty(); });
            // Tested before the queue: tasks still waiting at destruction are dropped, and their
            // futures report a broken promise.
            if (pool.stopping)
                return nullptr;
            task = std::move(pool.tasks.front());
            pool.tasks.pop_front();
        }
        task(); // what it throws stays in its future
    }
}
