#ifndef MODALCHECK_JSONRECORD_H
#define MODALCHECK_JSONRECORD_H

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

// Keeps every JSON line a test saw the program print, so that a last test can validate them all
// against the schema of the JSON output (tests/validate-json.py): each test process appends to
// a file of its own in the directory the build names.
inline std::string recordPath() {
#ifdef MODALCHECK_JSON_RECORD_DIR
    return std::string(MODALCHECK_JSON_RECORD_DIR) + "/" + std::to_string(getpid()) + ".jsonl";
#else
    return "";
#endif
}

inline void recordJsonLines(const std::string& output) {
#ifdef MODALCHECK_JSON_RECORD_DIR
    std::string lines;
    for (std::size_t begin = 0; begin < output.size();) {
        std::size_t end = output.find('\n', begin);
        end = end == std::string::npos ? output.size() : end + 1;
        if (output.compare(begin, 10, "{\"class\":\"") == 0)
            lines.append(output, begin, end - begin);
        begin = end;
    }
    if (lines.empty())
        return;
    if (lines.back() != '\n')
        lines += '\n';
    mkdir(MODALCHECK_JSON_RECORD_DIR, 0755);
    const int fd = open(recordPath().c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    for (std::size_t at = 0; at < lines.size();) {
        const ssize_t written = write(fd, lines.data() + at, lines.size() - at);
        if (written <= 0)
            break;
        at += std::size_t(written);
    }
    close(fd);
#else
    static_cast<void>(output);
#endif
}

#endif
