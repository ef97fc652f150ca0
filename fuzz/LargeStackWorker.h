#ifndef MODALCHECK_LARGESTACKWORKER_H
#define MODALCHECK_LARGESTACKWORKER_H

#include <pthread.h>

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>

// Runs each input's work on one thread with a large stack, made once for the whole fuzzing
// session: the passes recurse once per level of the tree, as on the large stack of a real run,
// and a thread made per input would cost more than most inputs take.
class LargeStackWorker {
  public:
    static constexpr std::size_t stackBytes = std::size_t(1) << 30;

    // The result of work, run on the worker thread while the caller waits.
    static int run(const std::function<int()>& work) {
        // never destroyed: its thread still waits on it while the process exits
        static LargeStackWorker* worker = new LargeStackWorker();
        if (!worker->started)
            return work();
        return worker->perform(work);
    }

  private:
    std::mutex mutex;
    std::condition_variable changed;
    const std::function<int()>* job = nullptr;
    int result = 0;
    bool finished = false;
    bool started = false;

    LargeStackWorker() {
        pthread_attr_t attributes;
        pthread_t thread;
        started = pthread_attr_init(&attributes) == 0 &&
                  pthread_attr_setstacksize(&attributes, stackBytes) == 0 &&
                  pthread_create(&thread, &attributes, loop, this) == 0;
        pthread_attr_destroy(&attributes);
        if (started)
            pthread_detach(thread);
    }

    int perform(const std::function<int()>& work) {
        std::unique_lock<std::mutex> lock(mutex);
        job = &work;
        finished = false;
        changed.notify_all();
        changed.wait(lock, [this] { return finished; });
        return result;
    }

    static void* loop(void* argument) {
        auto* worker = static_cast<LargeStackWorker*>(argument);
        std::unique_lock<std::mutex> lock(worker->mutex);
        for (;;) {
            worker->changed.wait(lock, [worker] { return worker->job != nullptr; });
            const std::function<int()>* work = worker->job;
            lock.unlock();
            const int result = (*work)();
            lock.lock();
            worker->result = result;
            worker->job = nullptr;
            worker->finished = true;
            worker->changed.notify_all();
        }
    }
};

#endif
