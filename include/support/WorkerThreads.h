#ifndef MODALCHECK_WORKERTHREADS_H
#define MODALCHECK_WORKERTHREADS_H

#include <pthread.h>

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <vector>

// A few threads that run the tasks given to them, in the order given. Their stacks are small:
// the tasks do not recurse, and under an address-space limit every thread's stack counts.
// Tasks not yet started when the threads are destroyed are dropped: their futures report a
// broken promise. With no thread at all, a task runs when it is given.
class WorkerThreads {
  public:
    explicit WorkerThreads(unsigned nbThreads);
    ~WorkerThreads();
    WorkerThreads(const WorkerThreads&) = delete;
    WorkerThreads& operator=(const WorkerThreads&) = delete;

    // The future holds what the task threw, if it threw.
    std::future<void> run(std::function<void()> task);

    std::size_t size() const { return threads.size(); } // the threads that could be started

  private:
    static constexpr std::size_t stackBytes = std::size_t(256) << 10;

    std::mutex guard;
    std::condition_variable given;
    std::deque<std::packaged_task<void()>> tasks;
    bool stopping = false;
    std::vector<pthread_t> threads;

    static void* work(void* self);
};

#endif
