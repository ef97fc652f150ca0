#ifndef MODALCHECK_FILEWINDOW_H
#define MODALCHECK_FILEWINDOW_H

#include <cstddef>
#include <cstdint>

// A stretch of a regular file mapped read-only, so that its lines are read in place without
// being copied. A page the file no longer holds (the file was cut short while mapped, or the
// disk failed) reads as zeros instead of stopping the process with a bus error, and the window
// tells where that began. One window at a time is guarded; mapping another one then fails.
class FileWindow {
  public:
    FileWindow() = default;
    ~FileWindow();
    FileWindow(const FileWindow&) = delete;
    FileWindow& operator=(const FileWindow&) = delete;

    // Maps length bytes of fd from offset (any offset), in place of what was mapped; false,
    // and nothing mapped, when the file cannot be mapped or another window is guarded.
    bool map(int fd, uint64_t offset, std::size_t length);
    void unmap();

    const char* data() const { return begin; }
    std::size_t size() const { return nbBytes; }

    // The bytes from data() on read from the file before the first page that failed; size()
    // while none has.
    std::size_t nbIntact() const;

  private:
    char* mapping = nullptr; // page-aligned start of the mapping
    std::size_t nbMapped = 0;
    char* begin = nullptr;
    std::size_t nbBytes = 0;
};

#endif
