#ifndef MODALCHECK_INPUTDESCRIPTOR_H
#define MODALCHECK_INPUTDESCRIPTOR_H

#include <atomic>
#include <cstddef>
#include <cstdint>

// The descriptor an answer is read from (a file, a pipe, anything read() serves). A read gives
// the number of bytes it read, 0 at the end of the input and -1 when it failed: the descriptor
// keeps the first failure, for the reading to end with it. Several threads may read at once.
// Tests stand in for the system with reads that fail where they choose.
class InputDescriptor {
  public:
    explicit InputDescriptor(int fd) : fd(fd) {}
    virtual ~InputDescriptor() = default;
    InputDescriptor(const InputDescriptor&) = delete;
    InputDescriptor& operator=(const InputDescriptor&) = delete;

    const int fd;

    // Up to nbBytes at `at`, from where the descriptor stands; again when a signal cut it short.
    virtual long read(char* at, std::size_t nbBytes);
    // The same from offset of a regular file, leaving the descriptor where it stands.
    virtual long readAt(char* at, std::size_t nbBytes, uint64_t offset);

    bool failed() const { return error() != 0; }
    int error() const { return firstError.load(std::memory_order_acquire); } // errno, or 0

  protected:
    long fail(int errorNumber); // keeps the first failure; gives -1

  private:
    std::atomic<int> firstError{0};
};

#endif
