// The blocks of whole lines that the reader hands to its threads: where they end, what they
// carry from one to the next, and what may be read after them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "support/GrowingArray.h"
#include "answer/InputDescriptor.h"
#include "answer/LineBlocks.h"
#include "SolutionDescriptor.h"
#include "answer/SolutionInput.h"

namespace {

struct Block {
    std::string bytes;
    bool lineFeedAdded;
};

// Every block of the descriptor, each read into the buffer of the block two before it, so
// that buffers are used again as the reader does; checks the zero bytes after each block.
std::vector<Block> blocksOf(int fd, const std::string& first, std::size_t blockBytes) {
    InputDescriptor input(fd);
    LineBlocks blocks(input, first, blockBytes);
    GrowingArray<char> buffers[2];
    for (GrowingArray<char>& buffer : buffers)
        buffer.reserve(1); // a fresh buffer at the end has a test of its own
    std::vector<Block> all;
    for (std::size_t index = 0;; ++index) {
        GrowingArray<char>& buffer = buffers[index % 2];
        bool lineFeedAdded = true;
        const std::size_t size = blocks.next(buffer, lineFeedAdded);
        if (size == 0) {
            EXPECT_FALSE(lineFeedAdded);
            bool nothingMore = false;
            EXPECT_EQ(blocks.next(buffer, nothingMore), 0u) << "a second time at the end";
            break;
        }
        EXPECT_EQ(buffer.size(), size);
        std::size_t nbNonZero = 0;
        for (std::size_t at = size; at < size + SolutionInput::readableAfter; ++at)
            nbNonZero += buffer.data()[at] != 0;
        EXPECT_EQ(nbNonZero, 0u) << "after block " << index;
        all.push_back(Block{std::string(buffer.data(), size), lineFeedAdded});
    }
    return all;
}

std::vector<Block> blocksOf(const std::string& text, const std::string& first,
                            std::size_t blockBytes) {
    const int fd = solution::descriptorOf(text);
    std::vector<Block> blocks = blocksOf(fd, first, blockBytes);
    close(fd);
    return blocks;
}

// Each block ends its last line, and holds at most blockBytes unless its first line is longer,
// and then no more than twice that line: memory follows the longest line.
void expectWholeLines(const std::vector<Block>& blocks, const std::string& lines,
                      std::size_t blockBytes, const std::string& how) {
    std::string joined;
    for (std::size_t index = 0; index < blocks.size(); ++index) {
        const std::string& bytes = blocks[index].bytes;
        ASSERT_FALSE(bytes.empty()) << how;
        EXPECT_EQ(bytes.back(), '\n') << how << ", block " << index;
        const std::size_t firstLineBytes = bytes.find('\n') + 1;
        if (bytes.size() > blockBytes) {
            EXPECT_GT(firstLineBytes, blockBytes) << how << ", block " << index;
            EXPECT_LE(bytes.size(), 2 * firstLineBytes) << how << ", block " << index;
        }
        EXPECT_EQ(blocks[index].lineFeedAdded, false) << how << ", block " << index;
        joined += bytes;
    }
    EXPECT_EQ(joined, lines) << how;
}

// Lines of 1 to 40 bytes, and one of 300 that is longer than most blocks.
std::string someLines() {
    std::string text;
    for (std::size_t length = 1; length <= 40; ++length) {
        text += std::string(length - 1, char('a' + length % 26)) + "\n";
        if (length == 17)
            text += std::string(299, 'L') + "\n";
    }
    return text;
}

TEST(LineBlocks, BlocksOfEverySizeEndAtLineFeedsAndGiveEveryByteOnce) {
    const std::string text = someLines();
    for (std::size_t blockBytes = 1; blockBytes <= 700; blockBytes += blockBytes < 20 ? 1 : 37)
        expectWholeLines(blocksOf(text, "", blockBytes), text, blockBytes,
                         "blocks of " + std::to_string(blockBytes));
}

// The block grows until the long line ends: the line is never cut, and the block begins with it.
TEST(LineBlocks, ALineLongerThanTheBlockIsWholeInOneBlock) {
    const std::string longLine = std::string(1000, 'x') + "\n";
    const std::string text = "ab\n" + longLine + "cd\n";
    const std::vector<Block> blocks = blocksOf(text, "", 8);
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[0].bytes, "ab\n");
    EXPECT_EQ(blocks[1].bytes, longLine + "cd\n");
    expectWholeLines(blocks, text, 8, "one long line");
}

// The first bytes are the start of a line that the descriptor finishes.
TEST(LineBlocks, TheFirstBytesBeginTheFirstLine) {
    std::vector<Block> blocks = blocksOf("2 3\nv 4\n", "v 1", 64);
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0].bytes, "v 12 3\nv 4\n");
    // Longer than a block themselves, and with nothing after them but their line feed.
    const std::string start(100, 's');
    blocks = blocksOf("\n" + std::string(300, 'e') + "\n", start, 16);
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[0].bytes, start + "\n");
    EXPECT_EQ(blocks[1].bytes, std::string(300, 'e') + "\n");
    // Alone, without a line feed: the one block, marked.
    blocks = blocksOf("", "v 1 2", 4);
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0].bytes, "v 1 2\n");
    EXPECT_TRUE(blocks[0].lineFeedAdded);
}

TEST(LineBlocks, ALastLineWithoutLineFeedIsGivenOneMarkedAdded) {
    for (std::size_t blockBytes : {1, 3, 4, 5, 64}) {
        const std::vector<Block> blocks = blocksOf("a\nbc", "", blockBytes);
        ASSERT_EQ(blocks.size(), 2u) << blockBytes;
        EXPECT_EQ(blocks[0].bytes, "a\n") << blockBytes;
        EXPECT_FALSE(blocks[0].lineFeedAdded) << blockBytes;
        EXPECT_EQ(blocks[1].bytes, "bc\n") << blockBytes;
        EXPECT_TRUE(blocks[1].lineFeedAdded) << blockBytes;
    }
    // With many lines in the last block, only its last line feed is added.
    const std::vector<Block> blocks = blocksOf("a\nb\nc", "", 4096);
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[0].bytes, "a\nb\n");
    EXPECT_EQ(blocks[1].bytes, "c\n");
    EXPECT_TRUE(blocks[1].lineFeedAdded);
}

// A long block leaves its bytes in its buffer: the short blocks read into it after must still
// be followed by zeros only. blocksOf checks every block so.
TEST(LineBlocks, TheBytesAfterABlockAreZeroEvenInAUsedBuffer) {
    std::string text = std::string(5000, '7') + "\n";
    for (int line = 0; line < 3000; ++line)
        text += "a\n";
    text += "c";
    std::vector<Block> blocks = blocksOf(text, "", 2);
    ASSERT_GT(blocks.size(), 1000u);
    EXPECT_GT(blocks[0].bytes.size(), 5001u);
    EXPECT_EQ(blocks[2].bytes, "a\n");
    EXPECT_TRUE(blocks.back().lineFeedAdded);
    blocks.back().lineFeedAdded = false;
    expectWholeLines(blocks, text + "\n", 2, "long, then short");
}

TEST(LineBlocks, AnEmptyInputGivesNoBlock) {
    EXPECT_TRUE(blocksOf("", "", 64).empty());
    EXPECT_TRUE(blocksOf("", "", 1).empty());
}

// At the end of the input, a buffer that never held anything (the reader gives one to each new
// block) must not be searched through its null pointer.
TEST(LineBlocks, TheEndOfTheInputIsFoundWithAFreshBuffer) {
    const int fd = solution::descriptorOf("a\n");
    InputDescriptor input(fd);
    LineBlocks blocks(input, "", 64);
    GrowingArray<char> used, fresh;
    bool lineFeedAdded = true;
    EXPECT_EQ(blocks.next(used, lineFeedAdded), 2u);
    EXPECT_EQ(blocks.next(fresh, lineFeedAdded), 0u);
    EXPECT_FALSE(lineFeedAdded);
    close(fd);
}

// Through a pipe, reads give what was written so far: blocks still end at line feeds.
TEST(LineBlocks, APipeFedInSmallPiecesGivesTheSameLines) {
    const std::string text = someLines() + someLines() + "tail";
    for (std::size_t blockBytes : {1, 9, 64, 1000}) {
        int ends[2];
        ASSERT_EQ(pipe(ends), 0);
        std::thread writer([&] {
            for (std::size_t at = 0, piece = 1; at < text.size();
                 at += piece, piece = piece % 13 + 1) {
                const std::size_t size = std::min(piece, text.size() - at);
                EXPECT_EQ(write(ends[1], text.data() + at, size), ssize_t(size));
            }
            close(ends[1]);
        });
        std::vector<Block> blocks = blocksOf(ends[0], "", blockBytes);
        writer.join();
        close(ends[0]);
        ASSERT_FALSE(blocks.empty());
        EXPECT_TRUE(blocks.back().lineFeedAdded) << blockBytes;
        blocks.back().lineFeedAdded = false;
        expectWholeLines(blocks, text + "\n", blockBytes,
                         "pipe, blocks of " + std::to_string(blockBytes));
    }
}

} // namespace

namespace {

struct RangeBlock {
    std::string bytes;
    LineBlocks::RangeRead read;
};

// The blocks of the ranges that cut [begin, end) of the descriptor's file, as the reader's
// threads read them: each into a buffer used before, zeros checked after it.
std::vector<RangeBlock> rangesOf(int fd, uint64_t begin, uint64_t end, std::size_t rangeBytes) {
    std::vector<RangeBlock> all;
    GrowingArray<char> buffers[2];
    InputDescriptor input(fd);
    for (uint64_t at = begin; at < end; at += rangeBytes) {
        GrowingArray<char>& buffer = buffers[all.size() % 2];
        const LineBlocks::Range range{at, std::min<uint64_t>(end, at + rangeBytes), at == begin};
        const LineBlocks::RangeRead read = LineBlocks::readLinesBeginningIn(input, range, buffer);
        std::size_t nbNonZero = 0;
        for (std::size_t after = 0; after < SolutionInput::readableAfter; ++after)
            nbNonZero += buffer.data() != nullptr && buffer.data()[buffer.size() + after] != 0;
        EXPECT_EQ(nbNonZero, 0u) << "after the range from " << at;
        all.push_back(RangeBlock{std::string(buffer.data(), buffer.size()), read});
    }
    return all;
}

// The lines of the blocks, in order, and where the last lines read end in the file.
std::string joinedLines(const std::vector<RangeBlock>& blocks, uint64_t& end) {
    std::string joined;
    for (const RangeBlock& block : blocks) {
        joined += block.bytes;
        if (!block.bytes.empty())
            end = block.read.end;
    }
    return joined;
}

} // namespace

// Ranges of every size, from the start and from inside a line: each line is read once, by the
// range it begins in, however many ranges it spans.
TEST(LineBlocks, RangesOfAFileGiveEachLineOnceWhereItBegins) {
    const std::string text = someLines();
    const int fd = solution::descriptorOf(text);
    const std::size_t secondLine = text.find('\n') + 1;
    for (uint64_t begin : {std::size_t(0), secondLine})
        for (std::size_t rangeBytes = 1; rangeBytes <= 700;
             rangeBytes += rangeBytes < 20 ? 1 : 37) {
            const std::string how = "ranges of " + std::to_string(rangeBytes) + " from " +
                                    std::to_string(begin);
            const std::vector<RangeBlock> blocks = rangesOf(fd, begin, text.size(), rangeBytes);
            uint64_t end = 0;
            EXPECT_EQ(joinedLines(blocks, end), text.substr(begin)) << how;
            EXPECT_EQ(end, text.size()) << how;
            for (std::size_t index = 0; index < blocks.size(); ++index) {
                const RangeBlock& block = blocks[index];
                const uint64_t rangeBegin = begin + index * rangeBytes;
                if (!block.bytes.empty()) {
                    const uint64_t linesBegin = block.read.end - block.bytes.size();
                    EXPECT_TRUE(linesBegin >= rangeBegin && linesBegin < rangeBegin + rangeBytes)
                        << how << ", range " << index;
                    EXPECT_TRUE(linesBegin == 0 || text[linesBegin - 1] == '\n')
                        << how << ", range " << index << " begins inside a line";
                    // Every line of the block begins in its bytes that lie in the range.
                    const std::size_t inRange = block.read.nbBytesInRange;
                    ASSERT_LE(inRange, block.bytes.size()) << how << ", range " << index;
                    EXPECT_EQ(linesBegin + inRange,
                              std::min<uint64_t>(rangeBegin + rangeBytes, block.read.end))
                        << how << ", range " << index;
                    std::size_t nbBegun = 0;
                    for (std::size_t at = 0; at < inRange; ++at)
                        nbBegun += at == 0 || block.bytes[at - 1] == '\n';
                    EXPECT_EQ(nbBegun, std::size_t(std::count(block.bytes.begin(),
                                                              block.bytes.end(), '\n')))
                        << how << ", range " << index;
                }
                EXPECT_FALSE(block.read.lineFeedAdded) << how;
            }
        }
    close(fd);
}

// The last line without a line feed is given one; a range past what the file holds now (it
// was cut short after its size was taken) gives nothing and tells that the file ended.
TEST(LineBlocks, RangesTellWhereTheFileEnds) {
    const std::string text = "ab\ncd\n" + std::string(40, 'e');
    const int fd = solution::descriptorOf(text);
    for (std::size_t rangeBytes : {1, 2, 3, 5, 8, 64}) {
        const std::string how = "ranges of " + std::to_string(rangeBytes);
        std::vector<RangeBlock> blocks = rangesOf(fd, 0, text.size() + 20, rangeBytes);
        uint64_t end = 0;
        EXPECT_EQ(joinedLines(blocks, end), text + "\n") << how;
        EXPECT_EQ(end, text.size()) << how;
        std::size_t last = blocks.size();
        while (blocks[--last].bytes.empty())
            EXPECT_EQ(blocks[last].read.inputEnded, (last + 1) * rangeBytes > text.size())
                << how << ", range " << last;
        EXPECT_TRUE(blocks[last].read.lineFeedAdded) << how;
        EXPECT_TRUE(blocks[last].read.inputEnded) << how;
        for (std::size_t index = 0; index < last; ++index)
            EXPECT_FALSE(blocks[index].read.inputEnded || blocks[index].read.lineFeedAdded)
                << how << ", range " << index;
    }
    close(fd);
}

// A file that grew after its size was taken: the last range reads its last line whole, and
// the lines after it are left for the reading that follows.
TEST(LineBlocks, TheLastRangeEndsItsLineInAFileThatGrew) {
    const std::string text = "v 1\nv 2 3 4 5 6\nv 7\nv 8\n";
    const int fd = solution::descriptorOf(text);
    const std::vector<RangeBlock> blocks = rangesOf(fd, 0, 6, 3);
    uint64_t end = 0;
    EXPECT_EQ(joinedLines(blocks, end), "v 1\nv 2 3 4 5 6\n");
    EXPECT_EQ(end, 16u);
    EXPECT_FALSE(blocks.back().read.inputEnded);
    close(fd);
}

// Ranges inside a line longer than the pieces a range is searched in give nothing; the range
// the line begins in reads it whole.
TEST(LineBlocks, RangesInsideALongLineGiveNothing) {
    const std::string longLine = std::string(300000, 'x') + "\n";
    const std::string text = "a\n" + longLine + "b\n";
    const int fd = solution::descriptorOf(text);
    const std::vector<RangeBlock> blocks = rangesOf(fd, 0, text.size(), 70000);
    ASSERT_EQ(blocks.size(), 5u);
    EXPECT_EQ(blocks[0].bytes, "a\n" + longLine);
    EXPECT_EQ(blocks[0].read.nbBytesInRange, 70000u); // the long line begins there
    for (std::size_t index = 1; index < 4; ++index)
        EXPECT_EQ(blocks[index].bytes, "") << "range " << index;
    EXPECT_EQ(blocks[4].bytes, "b\n");
    EXPECT_EQ(blocks[4].read.end, text.size());
    close(fd);
}

// A last line far longer than its range is read on in pieces on the spare threads: the bytes
// and what the reading tells are those of a reading on one thread, wherever the line feed or
// the end of the file falls among the pieces. The threads are given back.
TEST(LineBlocks, ALongLastLineReadOnThreadsIsReadAsOnOne) {
    for (std::size_t lineBytes : {262000u, 524285u, 700001u, 1069056u})
        for (const char* after : {"\nb\n", "\n", ""}) {
            const std::string text = "a\n" + std::string(lineBytes, '7') + after;
            const int fd = solution::descriptorOf(text);
            InputDescriptor input(fd);
            const LineBlocks::Range range{0, 3, true};
            GrowingArray<char> alone;
            const LineBlocks::RangeRead one = LineBlocks::readLinesBeginningIn(input, range, alone);
            for (unsigned nbSpare : {0u, 1u, 3u, 6u}) {
                const std::string how = std::to_string(lineBytes) + " bytes, " +
                                        std::to_string(nbSpare) + " threads, after " +
                                        testing::PrintToString(std::string(after));
                SpareThreads spare(nbSpare);
                GrowingArray<char> bytes;
                const LineBlocks::RangeRead read =
                    LineBlocks::readLinesBeginningIn(input, range, bytes, &spare);
                EXPECT_EQ(std::string(bytes.data(), bytes.size()),
                          std::string(alone.data(), alone.size()))
                    << how;
                EXPECT_EQ(read.end, one.end) << how;
                EXPECT_EQ(read.inputEnded, one.inputEnded) << how;
                EXPECT_EQ(read.lineFeedAdded, one.lineFeedAdded) << how;
                EXPECT_EQ(read.nbBytesInRange, one.nbBytesInRange) << how;
                EXPECT_EQ(SpareThreads::Lease(spare).size(), nbSpare) << how;
            }
            EXPECT_EQ(one.end, 2 + lineBytes + (*after != 0)) << lineBytes;
            close(fd);
        }
}

// A failed read ends the blocks before the line it cut, whether the blocks are cut one after
// another or read as ranges, and whether the failure falls in a range, past it in its last
// line, or in a long last line read on threads.
TEST(LineBlocks, AFailedReadEndsTheLinesBeforeTheLineItCuts) {
    const std::string text = "a\nbb\nccc\n" + std::string(600000, '7') + "\nd\n";
    for (uint64_t failAt : {0u, 1u, 2u, 5u, 8u, 9u, 300000u, 600009u, 600010u}) {
        const std::string how = "failing at " + std::to_string(failAt);
        const std::size_t lastLineFeed = failAt == 0 ? text.npos : text.rfind('\n', failAt - 1);
        const std::string linesBefore =
            lastLineFeed == text.npos ? std::string() : text.substr(0, lastLineFeed + 1);
        for (std::size_t blockBytes : {1u, 3u, 4096u}) {
            solution::FailingDescriptor failing(text, failAt);
            LineBlocks blocks(failing, "", blockBytes);
            GrowingArray<char> bytes;
            std::string joined;
            bool lineFeedAdded = false;
            while (blocks.next(bytes, lineFeedAdded) > 0) {
                joined.append(bytes.data(), bytes.size());
                EXPECT_FALSE(lineFeedAdded) << how;
            }
            EXPECT_EQ(joined, linesBefore) << how << ", blocks of " << blockBytes;
            EXPECT_TRUE(blocks.hasFailed()) << how;
        }
        for (unsigned nbSpare : {0u, 3u}) {
            solution::FailingDescriptor failing(text, failAt);
            SpareThreads spare(nbSpare);
            std::string joined;
            bool failedSeen = false;
            for (uint64_t at = 0; at < text.size() && !failedSeen; at += 4) {
                GrowingArray<char> bytes;
                const LineBlocks::RangeRead read = LineBlocks::readLinesBeginningIn(
                    failing, LineBlocks::Range{at, at + 4, at == 0}, bytes, &spare);
                joined.append(bytes.data(), bytes.size());
                failedSeen = read.failed;
                EXPECT_FALSE(read.lineFeedAdded) << how;
            }
            EXPECT_EQ(joined, linesBefore) << how << ", " << nbSpare << " spare threads";
            EXPECT_TRUE(failedSeen) << how;
            EXPECT_EQ(failing.error(), EIO) << how;
        }
    }
}
