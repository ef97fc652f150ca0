// The shell examples of the README and of the manual page, run as they are written: a false
// claim there fails here.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include "../JsonRecord.h"
#include "ProgramCase.h"

namespace {

struct Example {
    std::string command;
    std::string output; // standard output and standard error together
};

// The lines after each "$ COMMAND" line, up to the next command or the end of the block.
void addExamples(const std::vector<std::string>& lines, std::vector<Example>& examples) {
    for (const std::string& line : lines) {
        if (line.rfind("$ ", 0) == 0)
            examples.push_back({line.substr(2), ""});
        else if (!examples.empty())
            examples.back().output += line + "\n";
    }
}

std::vector<std::string> linesBetween(const std::string& text, std::size_t begin, std::size_t end) {
    std::vector<std::string> lines;
    while (begin < end) {
        const std::size_t next = text.find('\n', begin);
        lines.push_back(text.substr(begin, next - begin));
        begin = next + 1;
    }
    return lines;
}

// Every block that opens with ```console in a Markdown text.
std::vector<Example> markdownExamples(const std::string& text) {
    std::vector<Example> examples;
    const std::string open = "```console\n";
    for (std::size_t at = text.find(open); at != std::string::npos; at = text.find(open, at)) {
        const std::size_t begin = at + open.size();
        const std::size_t end = text.find("```", begin);
        std::vector<Example> block;
        addExamples(linesBetween(text, begin, end), block);
        examples.insert(examples.end(), block.begin(), block.end());
        at = end + 3;
    }
    return examples;
}

std::string unescapedRoff(std::string line) {
    for (const auto& [escape, character] :
         {std::pair<std::string, std::string>{"\\-", "-"}, {"\\(aq", "'"}, {"\\e", "\\"}})
        for (std::size_t at = line.find(escape); at != std::string::npos;
             at = line.find(escape, at + character.size()))
            line.replace(at, escape.size(), character);
    return line;
}

// The lines between .nf and .fi in the EXAMPLES section of a manual page.
std::vector<Example> manualExamples(const std::string& text) {
    std::vector<Example> examples;
    const std::size_t section = text.find(".SH EXAMPLES\n");
    if (section == std::string::npos)
        return examples;
    const std::size_t begin = text.find(".nf\n", section) + 4;
    const std::size_t end = text.find(".fi\n", begin);
    std::vector<std::string> lines = linesBetween(text, begin, end);
    for (std::string& line : lines)
        line = unescapedRoff(line);
    addExamples(lines, examples);
    return examples;
}

std::string directoryOf(const std::string& path) {
    return path.substr(0, path.rfind('/'));
}

// Runs a command with sh in the source directory, the built program first on the PATH.
std::string runShell(const std::string& command) {
    TemporaryFile output("");
    const pid_t child = fork();
    if (child == 0) {
        const int o = open(output.path().c_str(), O_WRONLY | O_TRUNC);
        dup2(o, 1);
        dup2(o, 2);
        close(o);
        const char* path = std::getenv("PATH");
        const std::string searched = directoryOf(programPath()) + ":" + (path ? path : "");
        setenv("PATH", searched.c_str(), 1);
        if (chdir(MODALCHECK_SOURCE_DIR) != 0)
            _exit(125);
        execl("/bin/sh", "sh", "-c", command.c_str(), nullptr);
        _exit(126);
    }
    int status = 0;
    waitpid(child, &status, 0);
    const std::string printed = readWholeFile(output.path());
    recordJsonLines(printed);
    return printed;
}

// The time a run took and the memory it used differ from run to run.
std::string withoutTime(const std::string& text) {
    static const std::regex measured("\"(seconds|cpuSeconds|peakMemoryKiB)\":[-+0-9.e]+");
    return std::regex_replace(text, measured, "\"$1\":0");
}

void expectExamplesHold(const std::vector<Example>& examples) {
    for (const Example& example : examples)
        EXPECT_EQ(withoutTime(runShell(example.command)), withoutTime(example.output))
            << "$ " << example.command;
}

TEST(ReadmeExamples, EveryConsoleExampleHolds) {
    const std::vector<Example> examples = markdownExamples(readWholeFile(sourcePath("README.md")));
    EXPECT_GE(examples.size(), 35u) << "the examples were not all found";
    expectExamplesHold(examples);
}

TEST(ReadmeExamples, EveryManualExampleHolds) {
    const std::vector<Example> examples = manualExamples(readWholeFile(MODALCHECK_MANUAL));
    EXPECT_GE(examples.size(), 4u) << "the examples were not all found";
    expectExamplesHold(examples);
}

} // namespace
