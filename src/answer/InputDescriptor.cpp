/*
 * Reads a descriptor in sequence or at an offset, retrying calls a signal interrupts and giving -1
 * on other errors.
 */
#include "answer/InputDescriptor.h"

#include <unistd.h>

#include <cerrno>

long InputDescriptor::read(char* at, std::size_t nbBytes) {
    ssize_t nbRead;
    do
        nbRead = ::read(fd, at, nbBytes);
    while (nbRead < 0 && errno == EINTR);
    return nbRead < 0 ? fail(errno) : long(nbRead);
}

long InputDescriptor::readAt(char* at, std::size_t nbBytes, uint64_t offset) {
    ssize_t nbRead;
    do
        nbRead = ::pread(fd, at, nbBytes, off_t(offset));
    while (nbRead < 0 && errno == EINTR);
    return nbRead < 0 ? fail(errno) : long(nbRead);
}

long InputDescriptor::fail(int errorNumber) {
    int none = 0;
    // Only the first error stays: the exchange succeeds while firstError is 0, so later failures
    // leave it alone.
    firstError.compare_exchange_strong(none, errorNumber != 0 ? errorNumber : EIO,
                                       std::memory_order_acq_rel);
    return -1;
}
