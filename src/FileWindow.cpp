#include "FileWindow.h"

#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>

namespace {

std::atomic<const FileWindow*> guardedWindow{nullptr};
std::atomic<char*> guardedBegin{nullptr}; // the guarded mapping, whole pages
std::atomic<char*> guardedEnd{nullptr};
std::atomic<char*> firstFailure{nullptr}; // the lowest page of it that failed
std::atomic<bool> guardInstalled{false};
struct sigaction previousAction;
std::size_t pageBytes = 4096;

// A failed page of the guarded window is replaced by zero pages up to the window's end, and
// the faulting read goes on. Any other bus error goes to the disposition found before.
void onBusError(int signal, siginfo_t* info, void*) {
    char* address = static_cast<char*>(info->si_addr);
    char* begin = guardedBegin.load();
    char* end = guardedEnd.load();
    if (info->si_code > 0 && begin != nullptr && address >= begin && address < end) {
        char* page = begin + std::size_t(address - begin) / pageBytes * pageBytes;
        if (mmap(page, std::size_t(end - page), PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED,
                 -1, 0) != MAP_FAILED) {
            char* seen = firstFailure.load();
            while ((seen == nullptr || page < seen) &&
                   !firstFailure.compare_exchange_weak(seen, page)) {
            }
            return;
        }
    }
    sigaction(SIGBUS, &previousAction, nullptr);
    guardInstalled.store(false);
    // A fault happens again on return, under the old disposition; a sent signal is sent again.
    if (info->si_code <= 0)
        raise(signal);
}

bool installGuard() {
    if (guardInstalled.load())
        return true;
    long page = sysconf(_SC_PAGESIZE);
    if (page > 0)
        pageBytes = std::size_t(page);
    struct sigaction action {};
    action.sa_sigaction = onBusError;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    if (sigaction(SIGBUS, &action, &previousAction) != 0)
        return false;
    guardInstalled.store(true);
    return true;
}

} // namespace

FileWindow::~FileWindow() {
    unmap();
}

bool FileWindow::map(int fd, uint64_t offset, std::size_t length) {
    if (length == 0 || !installGuard())
        return false;
    const FileWindow* none = nullptr;
    if (!guardedWindow.compare_exchange_strong(none, this) && none != this)
        return false;
    const uint64_t pageStart = offset / pageBytes * pageBytes;
    const std::size_t lead = std::size_t(offset - pageStart);
    void* mapped =
        mmap(nullptr, lead + length, PROT_READ, MAP_PRIVATE, fd, static_cast<off_t>(pageStart));
    if (mapped == MAP_FAILED) {
        if (mapping == nullptr)
            guardedWindow.store(nullptr);
        return false;
    }
    // What was mapped before stays readable until the new window is in place.
    unmap();
    guardedWindow.store(this);
    madvise(mapped, lead + length, MADV_SEQUENTIAL);
    mapping = static_cast<char*>(mapped);
    nbMapped = lead + length;
    begin = mapping + lead;
    nbBytes = length;
    firstFailure.store(nullptr);
    guardedEnd.store(mapping + nbMapped);
    guardedBegin.store(mapping);
    return true;
}

void FileWindow::unmap() {
    if (mapping == nullptr)
        return;
    guardedBegin.store(nullptr);
    guardedEnd.store(nullptr);
    munmap(mapping, nbMapped);
    mapping = begin = nullptr;
    nbMapped = nbBytes = 0;
    guardedWindow.store(nullptr);
}

std::size_t FileWindow::nbIntact() const {
    char* failure = firstFailure.load();
    if (mapping == nullptr || failure == nullptr)
        return nbBytes;
    if (failure <= begin)
        return 0;
    const std::size_t intact = std::size_t(failure - begin);
    return intact < nbBytes ? intact : nbBytes;
}
