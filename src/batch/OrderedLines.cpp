/*
 * Writes lines to a stream in the order of their positions, though they may come in another. put
 * writes the line whose position is next, then the waiting ones that follow it without a gap; a
 * line that comes early is kept in memory up to a budget of bytes, and beyond that in a temporary
 * file. After a failure, failed stays set and put refuses every later line.
 */
#include "batch/OrderedLines.h"

#include <utility>

OrderedLines::OrderedLines(std::FILE* out, std::size_t mostBytesKept)
    : out(out), mostBytesKept(mostBytesKept) {}

OrderedLines::~OrderedLines() {
    if (spill != nullptr)
        std::fclose(spill);
}

bool OrderedLines::put(uint64_t position, const std::string& line) {
    if (failed)
        return false;
    if (position != next) {
        Kept kept;
        if (bytesKept + line.size() <= mostBytesKept) {
            kept.line = line;
            bytesKept += line.size();
        } else {
            if (spill == nullptr)
                spill = std::tmpfile();
            // Reading a kept line back moves the file's position, so each append seeks to the end
            // first.
            failed = spill == nullptr || std::fseek(spill, 0, SEEK_END) != 0;
            kept.inFile = true;
            kept.offset = failed ? 0 : std::ftell(spill);
            kept.size = line.size();
            failed = failed || kept.offset < 0 ||
                     std::fwrite(line.data(), 1, line.size(), spill) != line.size();
        }
        waiting.emplace(position, std::move(kept));
        return !failed;
    }
    if (!write(line))
        return false;
    // With next at 4 and 5, 6 and 8 waiting, putting 4 writes 4, 5 and 6; 8 stays until 7 comes.
    for (auto first = waiting.begin(); first != waiting.end() && first->first == next;
         first = waiting.erase(first)) {
        if (!writeKept(first->second))
            return false;
    }
    return true;
}

bool OrderedLines::write(const std::string& line) {
    failed = std::fwrite(line.data(), 1, line.size(), out) != line.size();
    ++next;
    return !failed;
}

bool OrderedLines::writeKept(const Kept& kept) {
    if (!kept.inFile) {
        bytesKept -= kept.line.size();
        return write(kept.line);
    }
    std::string line(kept.size, '\0');
    failed = std::fflush(spill) != 0 || std::fseek(spill, kept.offset, SEEK_SET) != 0 ||
             std::fread(line.data(), 1, line.size(), spill) != line.size();
    return !failed && write(line);
}
