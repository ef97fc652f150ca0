/*
 * Runs a function on a thread with a stack mapped for that one call, and waits for its result. The
 * size starts at what AddressSpace::share gives and halves whenever the mapping or the thread
 * fails. Once it is below leastBytes, the work runs on the caller's own stack.
 */
#include "support/LargeStack.h"

#include "support/AddressSpace.h"

#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>

#include <exception>

namespace {

struct Job {
    const std::function<int()>* work;
    int result;
    std::exception_ptr failure; // what the work threw, thrown again by the caller
};

void* runJob(void* argument) {
    Job* job = static_cast<Job*>(argument);
    try {
        job->result = (*job->work)();
    } catch (...) {
        // An exception that left the thread's start function would end the program.
        job->failure = std::current_exception();
    }
    return nullptr;
}

// Pages of the stack are backed only once the recursion reaches them.
void* reserveStack(std::size_t bytes) {
    void* stack = mmap(nullptr, bytes, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_STACK, -1, 0);
    if (stack == MAP_FAILED)
        return nullptr;
    // The stack grows down, so the lowest page is the one an overrun reaches first.
    mprotect(stack, static_cast<std::size_t>(sysconf(_SC_PAGESIZE)), PROT_NONE); // guard page
    return stack;
}

} // namespace

int LargeStack::run(const std::function<int()>& work, std::size_t stackBytes) {
    Job job{&work, 0, nullptr};
    for (std::size_t bytes = AddressSpace::share(stackBytes, 4); bytes >= leastBytes; bytes /= 2) {
        void* stack = reserveStack(bytes);
        if (stack == nullptr)
            continue;
        pthread_attr_t attributes;
        pthread_t thread;
        bool started = pthread_attr_init(&attributes) == 0 &&
                       pthread_attr_setstack(&attributes, stack, bytes) == 0 &&
                       pthread_create(&thread, &attributes, runJob, &job) == 0;
        pthread_attr_destroy(&attributes);
        if (started) {
            // The thread runs on this mapping and writes to the local job, so it must end before
            // either is touched.
            pthread_join(thread, nullptr);
            munmap(stack, bytes);
            if (job.failure)
                std::rethrow_exception(job.failure);
            return job.result;
        }
        munmap(stack, bytes);
    }
    return work();
}
