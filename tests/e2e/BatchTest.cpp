// --batch: every pair of a manifest gets exactly the verdict, class and status that a run of
// its own with the same options gives, in a process of its own; a crash, an exhausted memory or
// a hang in one pair touches no other; shards merged give the batch's lines.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include <nlohmann/json.hpp>

#include "../JsonRecord.h"
#include "ProgramCase.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The fields that the time, the memory and the place in the manifest make differ.
const char* const varying[] = {"seconds", "cpuSeconds", "peakMemoryKiB", "manifestLine"};

json withoutVarying(json object) {
    for (const char* field : varying)
        object.erase(field);
    return object;
}

std::vector<json> objectsOf(const std::string& out) {
    std::vector<json> objects;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);)
        objects.push_back(json::parse(line));
    return objects;
}

// A directory of its own for the files of a test.
class Workspace {
  public:
    Workspace() {
        std::string pattern = (fs::temp_directory_path() / "modalcheck-batch-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot make a directory");
        root = pattern;
    }
    ~Workspace() { fs::remove_all(root); }
    Workspace(const Workspace&) = delete;
    Workspace& operator=(const Workspace&) = delete;

    std::string file(const std::string& name, const std::string& content) const {
        std::ofstream(root / name, std::ios::binary) << content;
        return (root / name).string();
    }
    std::string fifo(const std::string& name) const {
        const std::string path = (root / name).string();
        mkfifo(path.c_str(), 0600);
        return path;
    }
    std::string path(const std::string& name) const { return (root / name).string(); }

  private:
    fs::path root;
};

struct Pair {
    std::string problem;
    std::string answer;
    // Out of memory: where a run runs out, and so its counts and its message, depend on how
    // its address space was laid out.
    bool placeVaries = false;
};

std::string manifestOf(const std::vector<Pair>& pairs) {
    std::string text = "# problem\tanswer\n";
    for (const Pair& pair : pairs)
        text += pair.problem + "\t" + pair.answer + "\n";
    return text;
}

std::vector<std::string> with(std::vector<std::string> options,
                              const std::vector<std::string>& more) {
    options.insert(options.end(), more.begin(), more.end());
    return options;
}

const Stdin nothing{Stdin::Text, ""};

std::string example(const std::string& name) {
    return sourcePath("examples/" + name);
}

// Runs the batch and, pair by pair, the program on its own with the same options, and holds
// each line of the batch to the object of that run and to its status.
void expectAsRunsOfTheirOwn(const std::vector<std::string>& options, const std::vector<Pair>& pairs,
                            const Workspace& workspace) {
    const std::string manifest = workspace.file("pairs.txt", manifestOf(pairs));
    const RunResult batch = runProgram(with(options, {"--batch=" + manifest}), nothing);
    EXPECT_EQ(batch.status, 0) << batch.err;
    const std::vector<json> lines = objectsOf(batch.out);
    ASSERT_EQ(lines.size(), pairs.size()) << batch.out;
    std::map<std::string, int> nbOfClass;
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        const Pair& pair = pairs[i];
        SCOPED_TRACE(pair.problem + " " + pair.answer);
        const RunResult alone = runProgram(
            with(options, {"--format=json", "--solution=" + pair.answer, pair.problem}), nothing);
        const json own = json::parse(alone.out);
        const json& line = lines[i];
        EXPECT_EQ(line.at("manifestLine"), i + 2); // after the comment line
        EXPECT_EQ(line.at("status"), alone.status);
        EXPECT_EQ(line.at("problem"), pair.problem);
        EXPECT_EQ(line.at("answer"), pair.answer);
        ++nbOfClass[line.at("class")];
        if (!pair.placeVaries) {
            EXPECT_EQ(withoutVarying(line), withoutVarying(own));
            continue;
        }
        for (const char* field : {"class", "status", "verdict", "messages", "declared"})
            EXPECT_EQ(line.at(field), own.at(field)) << field;
        EXPECT_EQ(line.at("error").get<std::string>().rfind("modalcheck: out of memory while ", 0),
                  0u);
    }
    std::string summary = "modalcheck: " + std::to_string(pairs.size()) + " pairs";
    const char* separator = ": ";
    for (const char* name :
         {"verified", "unsatisfiability-confirmed", "incorrect", "unsatisfiability-refuted",
          "malformed-solution", "unknown", "unsatisfiability-undecided", "not-checkable",
          "unsatisfiability-unchecked", "no-answer", "defective-problem", "manifest-error",
          "resource-error", "crashed", "usage"})
        if (nbOfClass.count(name) != 0) {
            summary += separator + std::to_string(nbOfClass[name]) + " " + name;
            separator = ", ";
        }
    EXPECT_EQ(batch.err, summary + "\n");
}

// Every class a pair can come to, and the shipped examples.
std::vector<Pair> everyClass(const Workspace& workspace) {
    const std::string p1 = workspace.file("p1.mod", "p1");
    const std::string boxAndDiamond = example("box-and-diamond.mod");
    return {
        {boxAndDiamond, example("box-and-diamond.sol")},
        {boxAndDiamond, example("box-and-diamond-wrong.sol")},
        {boxAndDiamond, example("box-and-diamond-unknown.sol")},
        {example("chain.mod"), example("chain.sol")},
        {example("chain.mod"), example("unsatisfiable.sol")},
        {p1, example("one-world.sol")},
        {workspace.file("p0.mod", "[r1] p0"), example("one-world.sol")},
        {p1, workspace.file("no-model.sol", "s SATISFIABLE\nv 0 5\n")},
        {p1, workspace.file("empty.sol", "")},
        {p1, workspace.file("gave-up.sol", "c out of time\ns UNKNOWN\n")},
        {workspace.file("syntax.mod", "p1 p2"), example("one-world.sol")},
        {workspace.file("lexer.mod", "p1 & x"), example("one-world.sol")},
        {workspace.path("missing.mod"), example("one-world.sol")},
        {sourcePath("examples"), example("one-world.sol")},
        {p1, workspace.path("missing.sol")},
        {p1, workspace.file("malformed.sol", "s SATISFIABLE\nv 1 2\nv 1 0\nv 0\nv r w0 w\n")},
    };
}

TEST(Batch, EveryClassIsThatOfARunOfItsOwn) {
    Workspace workspace;
    const std::vector<Pair> pairs = everyClass(workspace);
    expectAsRunsOfTheirOwn({}, pairs, workspace);
    expectAsRunsOfTheirOwn({"--status"}, pairs, workspace);
}

TEST(Batch, EveryClassUnderTheOptionsThatChangeIt) {
    Workspace workspace;
    const std::vector<Pair> pairs = everyClass(workspace);
    expectAsRunsOfTheirOwn({"--status", "--strict"}, pairs, workspace);
    expectAsRunsOfTheirOwn({"--status", "--explain", "--check-unsat=5", "--jobs=3"}, pairs,
                           workspace);
}

// The real solvers' answers, each with its benchmark formula.
TEST(Batch, BenchmarkAnswersAreThoseOfRunsOfTheirOwn) {
    Workspace workspace;
    std::vector<Pair> pairs;
    const fs::path formulas = sourcePath("tests/data/benchmarks/formulas");
    for (const auto& entry :
         fs::directory_iterator(sourcePath("tests/data/benchmarks/solutions"))) {
        const std::string formula = entry.path().stem().string() + ".intohylo";
        for (const auto& candidate : fs::recursive_directory_iterator(formulas))
            if (candidate.path().filename() == formula)
                pairs.push_back({candidate.path().string(), entry.path().string()});
    }
    std::sort(pairs.begin(), pairs.end(),
              [](const Pair& a, const Pair& b) { return a.answer < b.answer; });
    ASSERT_GE(pairs.size(), 15u);
    expectAsRunsOfTheirOwn({"--status", "--no-parser-limit"}, pairs, workspace);
}

// A solver's pipe that never ends: the run limit ends that pair, and only that one.
TEST(Batch, AHangingAnswerEndsAtTheRunLimitAndTouchesNoOther) {
    Workspace workspace;
    const std::string box = example("box-and-diamond.mod");
    const std::vector<Pair> pairs = {
        {box, example("box-and-diamond.sol")},
        {box, workspace.fifo("hanging.sol")},
        {box, example("box-and-diamond-wrong.sol")},
    };
    const auto start = std::chrono::steady_clock::now();
    expectAsRunsOfTheirOwn({"--status", "--run-limit=1", "--jobs=2"}, pairs, workspace);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
    const RunResult batch =
        runProgram({"--run-limit=1", "--batch=" + workspace.path("pairs.txt")}, nothing);
    const std::vector<json> lines = objectsOf(batch.out);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1].at("verdict"), "UNKNOWN: VERIFIER EXCEEDED TIME LIMIT (1 s)\n");
    EXPECT_EQ(lines[1].at("class"), "unknown");
    EXPECT_EQ(lines[1].at("seconds"), 1.0);
    EXPECT_EQ(lines[0].at("class"), "verified");
    EXPECT_EQ(lines[2].at("class"), "incorrect");
}

// One pair's answer does not fit in the memory each pair may have; the others do.
TEST(Batch, AnExhaustedMemoryInOnePairTouchesNoOther) {
    if (builtWithAddressSanitizer)
        GTEST_SKIP() << "the address sanitizer needs more address space than any such limit";
    if (!testWrapper().empty())
        GTEST_SKIP() << "a wrapper needs address space of its own";
    Workspace workspace;
    const std::string p1 = workspace.file("p1.mod", "p1");
    const std::size_t nbWorlds = std::size_t(2) << 20;
    const std::string big =
        workspace.file("big.sol", "s SATISFIABLE\nv 1 " + std::to_string(nbWorlds) + "\n" +
                                      repeat("v 1 0\n", nbWorlds));
    const std::vector<Pair> pairs = {
        {p1, example("one-world.sol")},
        {p1, big, true},
        {example("box-and-diamond.mod"), example("box-and-diamond-wrong.sol")},
    };
    expectAsRunsOfTheirOwn({"--status", "--memory-limit=16"}, pairs, workspace);
    const std::vector<json> lines = objectsOf(
        runProgram({"--memory-limit=16", "--batch=" + workspace.path("pairs.txt")}, nothing).out);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1].at("class"), "resource-error");
    EXPECT_EQ(lines[1].at("status"), 4);
    EXPECT_EQ(lines[0].at("class"), "verified");
    EXPECT_EQ(lines[2].at("class"), "incorrect");
}

// Starts a process whose standard output and standard error go to the files given, and which
// then becomes what `become` makes it.
pid_t startWithOutputTo(const TemporaryFile& out, const TemporaryFile& err,
                        const std::function<void()>& become) {
    const pid_t child = fork();
    if (child == 0) {
        const int o = open(out.path().c_str(), O_WRONLY | O_TRUNC);
        const int e = open(err.path().c_str(), O_WRONLY | O_TRUNC);
        const int in = open("/dev/null", O_RDONLY);
        dup2(in, 0);
        dup2(o, 1);
        dup2(e, 2);
        become();
        _exit(126);
    }
    return child;
}

// How the started process ended, and what it wrote.
RunResult endOf(pid_t child, const TemporaryFile& out, const TemporaryFile& err) {
    int status = 0;
    waitpid(child, &status, 0);
    RunResult result;
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    result.out = readWholeFile(out.path());
    result.err = readWholeFile(err.path());
    if (WIFEXITED(status)) // a run killed by a limit leaves its object cut short
        recordJsonLines(result.out);
    return result;
}

// Runs the program with the arguments under a limit on the size of the files it writes.
RunResult runWithFileSizeLimit(const std::vector<std::string>& arguments, rlim_t bytes) {
    TemporaryFile out(""), err("");
    const pid_t child = startWithOutputTo(out, err, [&] {
        const struct rlimit limit = {bytes, bytes};
        setrlimit(RLIMIT_FSIZE, &limit);
        execProgram(arguments);
    });
    return endOf(child, out, err);
}

// A real limit crashes one pair: its JSON object, long with the scanner's warnings, is larger
// than a process may write (ulimit -f), which ends it with SIGXFSZ, as it ends a run of its own.
TEST(Batch, ACrashInOnePairTouchesNoOther) {
    Workspace workspace;
    const std::string warnings = workspace.file("warnings.mod", repeat("'\t' ", 10000) + "p1");
    const std::string box = example("box-and-diamond.mod");
    const std::string manifest =
        workspace.file("pairs.txt", manifestOf({{box, example("box-and-diamond.sol")},
                                                {warnings, example("one-world.sol")},
                                                {box, example("box-and-diamond-wrong.sol")}}));
    const rlim_t limit = 64 << 10;
    const RunResult alone = runWithFileSizeLimit(
        {"--format=json", "--solution=" + example("one-world.sol"), warnings}, limit);
    EXPECT_EQ(alone.status, -SIGXFSZ);
    for (const bool byClass : {false, true}) {
        std::vector<std::string> arguments{"--batch=" + manifest, "--jobs=2"};
        if (byClass)
            arguments.push_back("--status");
        const RunResult batch = runWithFileSizeLimit(arguments, limit);
        EXPECT_EQ(batch.status, 1) << "not every pair was checked";
        const std::vector<json> lines = objectsOf(batch.out);
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_EQ(lines[0].at("class"), "verified");
        EXPECT_EQ(lines[2].at("class"), "incorrect");
        const json& crashed = lines[1];
        EXPECT_EQ(crashed.at("class"), "crashed");
        EXPECT_EQ(crashed.at("status"), byClass ? 51 : 128 + SIGXFSZ);
        EXPECT_EQ(crashed.at("verdict"), "");
        EXPECT_EQ(crashed.at("problem"), warnings);
        const std::string note = "modalcheck: manifest line 3: the run was killed by signal " +
                                 std::to_string(SIGXFSZ) + " (" + strsignal(SIGXFSZ) + ")\n";
        EXPECT_EQ(crashed.at("error"), note);
        EXPECT_EQ(batch.err, note + "modalcheck: 3 pairs: 1 verified, 1 incorrect, 1 crashed\n");
    }
}

// The process ids whose parent is the one given.
std::vector<pid_t> childrenOf(pid_t parent) {
    std::vector<pid_t> children;
    DIR* processes = opendir("/proc");
    while (dirent* entry = processes != nullptr ? readdir(processes) : nullptr) {
        const pid_t pid = std::atoi(entry->d_name);
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string line;
        if (pid <= 0 || !std::getline(stat, line))
            continue;
        // pid (name) state ppid ...: the name may hold spaces, never a ')'
        std::istringstream fields(line.substr(line.rfind(')') + 2));
        std::string state;
        pid_t ppid = 0;
        if (fields >> state >> ppid && ppid == parent)
            children.push_back(pid);
    }
    if (processes != nullptr)
        closedir(processes);
    return children;
}

// A pair's process that cannot end of itself, stopped while its answer hangs, is killed some
// seconds after its run limit; the batch goes on.
TEST(Batch, APairThatOutlivesItsRunLimitIsKilled) {
    Workspace workspace;
    const std::string box = example("box-and-diamond.mod");
    const std::string manifest = workspace.file(
        "pairs.txt",
        manifestOf({{box, workspace.fifo("hanging.sol")}, {box, example("box-and-diamond.sol")}}));
    TemporaryFile out(""), err("");
    const pid_t batch = startWithOutputTo(out, err, [&] {
        execProgram({"--jobs=1", "--run-limit=1", "--batch=" + manifest});
    });
    // The batch's one worker, then the process of the hanging pair, stopped at once.
    pid_t pair = 0;
    for (int tries = 0; tries < 2000 && pair == 0; ++tries) {
        for (const pid_t worker : childrenOf(batch))
            for (const pid_t child : childrenOf(worker))
                pair = child;
        if (pair == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_NE(pair, 0);
    kill(pair, SIGSTOP);
    const RunResult ended = endOf(batch, out, err);
    EXPECT_EQ(ended.status, 1);
    const std::vector<json> lines = objectsOf(ended.out);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].at("class"), "crashed");
    EXPECT_EQ(lines[0].at("status"), 128 + SIGKILL);
    const std::string note =
        "modalcheck: manifest line 2: the run outlived its run limit of 1 s and was killed\n";
    EXPECT_EQ(lines[0].at("error"), note);
    EXPECT_GE(lines[0].at("seconds").get<double>(), 6.0);
    EXPECT_EQ(lines[1].at("class"), "verified");
    EXPECT_EQ(ended.err, note + "modalcheck: 2 pairs: 1 verified, 1 crashed\n");
}

// The processes a batch works with: its workers, then the process each worker runs a pair in.
std::vector<pid_t> workersOf(pid_t batch, std::size_t nbWorkers) {
    std::vector<pid_t> workers;
    for (int tries = 0; tries < 2000 && workers.size() < nbWorkers; ++tries) {
        workers = childrenOf(batch);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return workers;
}

// A worker killed from outside takes its pair with it and no other: the other worker goes on,
// and once no worker is left, the pairs left are lines of their own, not checked.
TEST(Batch, AWorkerThatIsKilledTakesOnlyItsPair) {
    Workspace workspace;
    const std::string box = example("box-and-diamond.mod");
    const std::string good = example("box-and-diamond.sol");
    const std::string manifest =
        workspace.file("pairs.txt", manifestOf({{box, workspace.fifo("first.sol")},
                                                {box, workspace.fifo("second.sol")},
                                                {box, good},
                                                {box, good}}));
    TemporaryFile out(""), err("");
    pid_t batch = startWithOutputTo(out, err, [&] {
        execProgram({"--jobs=2", "--run-limit=1", "--batch=" + manifest});
    });
    std::vector<pid_t> workers = workersOf(batch, 2);
    ASSERT_EQ(workers.size(), 2u);
    kill(workers[0], SIGKILL);
    RunResult ended = endOf(batch, out, err);
    EXPECT_EQ(ended.status, 1);
    std::vector<json> lines = objectsOf(ended.out);
    ASSERT_EQ(lines.size(), 4u);
    const int killed = lines[0].at("class") == "crashed" ? 0 : 1; // whichever it was given
    EXPECT_EQ(lines[killed].at("class"), "crashed");
    EXPECT_EQ(lines[killed].at("error"),
              "modalcheck: manifest line " + std::to_string(killed + 2) +
                  ": no process could verify it: its worker was killed by signal 9\n");
    EXPECT_EQ(lines[1 - killed].at("class"), "unknown");
    EXPECT_EQ(lines[2].at("class"), "verified");
    EXPECT_EQ(lines[3].at("class"), "verified");

    batch = startWithOutputTo(out, err, [&] {
        execProgram(
            {"--jobs=1",
             "--batch=" + workspace.file("two.txt", manifestOf({{box, workspace.path("first.sol")},
                                                                {box, good}}))});
    });
    workers = workersOf(batch, 1);
    ASSERT_EQ(workers.size(), 1u);
    kill(workers[0], SIGKILL);
    ended = endOf(batch, out, err);
    EXPECT_EQ(ended.status, 1);
    lines = objectsOf(ended.out);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].at("class"), "crashed");
    EXPECT_EQ(lines[1].at("class"), "crashed");
    EXPECT_EQ(lines[1].at("error"),
              "modalcheck: manifest line 3: no process could verify it: no worker is left\n");
}

// Comments, blank lines and quoted names are read as the manifest's grammar says; a line that
// names no pair is a line of its own in the output, in its place, and said on standard error.
TEST(Batch, TheManifestIsReadLineByLine) {
    Workspace workspace;
    const std::string tabbed = workspace.file("with\ttab.mod", "p1");
    const std::string hashed = workspace.file("#hashed.mod", "~p1");
    const std::string quoted = workspace.file("say \"A\".mod", "p1 & p3");
    const std::string answer = example("one-world.sol");
    std::string text = "# a comment\n\n   \t \r\n";
    text += "\"" + workspace.path("with\\ttab.mod") + "\"\t" + answer + "\n";
    text += "\"" + workspace.path("#hashed.mod") + "\"\t\"" + answer + "\"\n";
    text += "\"" + workspace.path("say \\\"\\x41\\\".mod") + "\"\t" + answer + "\n";
    text += "only-a-problem.mod\n";
    text += "a.mod\tb.sol\tc.sol\n";
    text += "\"unclosed.mod\t" + answer + "\n";
    text += "\"a.mod\"x\t" + answer + "\n";
    text += "\"a\\q.mod\"\t" + answer + "\n";
    text += "\t" + answer + "\n";
    text += "\"a\\x00.mod\"\t" + answer; // the last line may lack its line feed
    const std::string manifest = workspace.file("pairs.txt", text);
    const RunResult batch = runProgram({"--batch=" + manifest}, nothing);
    EXPECT_EQ(batch.status, 1);
    const std::vector<json> lines = objectsOf(batch.out);
    ASSERT_EQ(lines.size(), 10u) << batch.out;
    EXPECT_EQ(lines[0].at("problem"), tabbed);
    EXPECT_EQ(lines[0].at("verdict"), "OK 1\n");
    EXPECT_EQ(lines[1].at("problem"), hashed);
    EXPECT_EQ(lines[1].at("class"), "incorrect");
    EXPECT_EQ(lines[2].at("problem"), quoted);
    EXPECT_EQ(lines[2].at("class"), "unknown");
    const std::pair<int, std::string> defects[] = {
        {7, "a pair is a problem file and an answer file, separated by a tab"},
        {8, "a pair names two files, separated by one tab: quote a name that holds one"},
        {9, "a quoted name ends with a double quote"},
        {10, "a quoted name is followed by the tab or the end of the line"},
        {11, "an escape in a quoted name is \\\\, \\\", \\t, \\n, \\r or \\xHH"},
        {12, "a file name is not empty"},
        {13, "a file name holds no NUL byte"},
    };
    std::string notes;
    for (std::size_t i = 0; i < std::size(defects); ++i) {
        const json& line = lines[3 + i];
        const std::string note = "modalcheck: manifest line " + std::to_string(defects[i].first) +
                                 ": " + defects[i].second + "\n";
        EXPECT_EQ(line.at("class"), "manifest-error");
        EXPECT_EQ(line.at("status"), 64);
        EXPECT_EQ(line.at("manifestLine"), defects[i].first);
        EXPECT_TRUE(line.at("problem").is_null());
        EXPECT_EQ(line.at("error"), note);
        notes += note;
    }
    EXPECT_EQ(batch.err,
              notes +
                  "modalcheck: 10 pairs: 1 verified, 1 incorrect, 1 unknown, 7 manifest-error\n");
    const RunResult byClass = runProgram({"--status", "--batch=" + manifest}, nothing);
    EXPECT_EQ(byClass.status, 1);
    EXPECT_EQ(objectsOf(byClass.out)[3].at("status"), 41);
}

// Runs a shell command with the built program first on the PATH.
RunResult runShell(const std::string& command) {
    TemporaryFile out(""), err("");
    const pid_t child = startWithOutputTo(out, err, [&] {
        const std::string program = programPath();
        const char* path = std::getenv("PATH");
        const std::string searched =
            program.substr(0, program.rfind('/')) + ":" + (path != nullptr ? path : "");
        setenv("PATH", searched.c_str(), 1);
        execl("/bin/sh", "sh", "-c", command.c_str(), nullptr);
    });
    return endOf(child, out, err);
}

// Names are taken from the current directory, as a shell loop would; "-" names a file there,
// and a manifest read from standard input is read as one from a file.
TEST(Batch, NamesAreTakenFromTheCurrentDirectory) {
    Workspace workspace;
    workspace.file("p1.mod", "p1");
    workspace.file("-", "s SATISFIABLE\nv 1 1\nv -1 0\n");
    workspace.file("pairs.txt", "p1.mod\t-\np1.mod\tone.sol\n");
    workspace.file("one.sol", "s SATISFIABLE\nv 1 1\nv 1 0\n");
    for (const char* batch : {"modalcheck --batch=pairs.txt", "modalcheck --batch=- < pairs.txt"}) {
        const RunResult result = runShell("cd '" + workspace.path("") + "' && " + batch);
        EXPECT_EQ(result.status, 0) << batch;
        const std::vector<json> lines = objectsOf(result.out);
        ASSERT_EQ(lines.size(), 2u) << result.err;
        EXPECT_EQ(lines[0].at("class"), "incorrect");
        EXPECT_EQ(lines[0].at("problem"), "p1.mod");
        EXPECT_EQ(lines[0].at("answer"), "./-");
        EXPECT_EQ(lines[1].at("class"), "verified");
        EXPECT_EQ(lines[1].at("answer"), "one.sol");
        EXPECT_EQ(result.err, "modalcheck: 2 pairs: 1 verified, 1 incorrect\n");
    }
}

// The lines of the whole batch, without what differs from run to run.
std::vector<json> steadyLines(const std::string& out) {
    std::vector<json> lines = objectsOf(out);
    for (json& line : lines)
        line = withoutVarying(line);
    return lines;
}

// Shard I of N takes the pairs at positions I, I + N, ... (from 1), lines that name no pair
// among them; the shards together take every pair once.
TEST(Batch, ShardsAreSlicesByPosition) {
    Workspace workspace;
    std::vector<Pair> pairs = everyClass(workspace);
    std::string text = manifestOf(pairs) + "not a pair\n";
    const std::string manifest = workspace.file("pairs.txt", text);
    const std::vector<json> whole = objectsOf(runProgram({"--batch=" + manifest}, nothing).out);
    ASSERT_EQ(whole.size(), pairs.size() + 1);
    for (const unsigned count : {1u, 4u, 5u, 40u}) {
        std::size_t nbTaken = 0;
        for (unsigned index = 1; index <= count; ++index) {
            const RunResult shard = runProgram(
                {"--jobs=4", "--shard=" + std::to_string(index) + "/" + std::to_string(count),
                 "--batch=" + manifest},
                nothing);
            const std::vector<json> lines = objectsOf(shard.out);
            for (std::size_t i = 0; i < lines.size(); ++i) {
                const json& expected = whole[index - 1 + i * count];
                EXPECT_EQ(lines[i].at("manifestLine"), expected.at("manifestLine"));
                EXPECT_EQ(withoutVarying(lines[i]), withoutVarying(expected));
            }
            nbTaken += lines.size();
        }
        EXPECT_EQ(nbTaken, whole.size()) << count;
    }
}

// Four shards through GNU parallel on this machine, their lines merged back in the order of
// the manifest, are the lines of one batch.
TEST(Batch, ShardsThroughGnuParallelMergeIntoTheBatch) {
    Workspace workspace;
    std::vector<Pair> pairs = everyClass(workspace);
    const std::vector<Pair> more = everyClass(workspace);
    pairs.insert(pairs.end(), more.begin(), more.end());
    const std::string manifest = workspace.file("pairs.txt", manifestOf(pairs) + "bad line\n");
    const std::string dir = workspace.path("");
    const RunResult sharded = runShell(
        "cd '" + dir +
        "' && parallel --will-cite modalcheck --shard={}/4 --batch=pairs.txt "
        "'>' shard{}.jsonl '2>' shard{}.err ::: 1 2 3 4; "
        "paste -d '\\n' shard1.jsonl shard2.jsonl shard3.jsonl shard4.jsonl | sed '/^$/d'");
    EXPECT_EQ(sharded.err, "");
    EXPECT_EQ(sharded.status, 0);
    const RunResult whole = runProgram({"--batch=" + manifest}, nothing);
    EXPECT_EQ(steadyLines(sharded.out), steadyLines(whole.out));
    EXPECT_EQ(objectsOf(sharded.out).size(), pairs.size() + 1);
}

// Whatever the number of jobs, the lines are the same, in the manifest's order.
TEST(Batch, TheLinesDoNotDependOnTheJobs) {
    Workspace workspace;
    const std::string manifest = workspace.file("pairs.txt", manifestOf(everyClass(workspace)));
    const std::vector<json> one =
        steadyLines(runProgram({"--jobs=1", "--batch=" + manifest}, nothing).out);
    EXPECT_EQ(one.size(), everyClass(workspace).size());
    for (const char* jobs : {"--jobs=2", "--jobs=16"})
        EXPECT_EQ(steadyLines(runProgram({jobs, "--batch=" + manifest}, nothing).out), one) << jobs;
}

TEST(Batch, AnEmptyManifestHasNoLines) {
    Workspace workspace;
    const std::string manifest = workspace.file("pairs.txt", "# nothing yet\n\n");
    expectOutcome(runProgram({"--batch=" + manifest}, nothing), "", "modalcheck: 0 pairs\n", 0);
    expectOutcome(runProgram({"--batch=-"}, text("")), "", "modalcheck: 0 pairs\n", 0);
}

TEST(Batch, OperandsBesideABatchAreNamedAndIgnored) {
    Workspace workspace;
    const std::string manifest =
        workspace.file("pairs.txt", example("chain.mod") + "\t" + example("chain.sol") + "\n");
    const RunResult result = runProgram({"--batch=" + manifest, "problem.mod"}, nothing);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "modalcheck: extra operand 'problem.mod' ignored\n"
                          "modalcheck: 1 pair: 1 verified\n");
}

TEST(Batch, AnOutputThatCannotBeWrittenIsAResourceError) {
    Workspace workspace;
    const std::string manifest =
        workspace.file("pairs.txt", example("chain.mod") + "\t" + example("chain.sol") + "\n");
    for (const bool byClass : {false, true}) {
        const RunResult result =
            runShell(std::string("modalcheck ") + (byClass ? "--status " : "") + "--batch='" +
                     manifest + "' > /dev/full");
        EXPECT_EQ(result.status, byClass ? 50 : 5);
        EXPECT_EQ(result.err,
                  "modalcheck: the output could not be written: No space left on device\n");
    }
}

// On a terminal, standard error shows how far the batch is while it runs, then the summary.
TEST(Batch, AProgressLineShowsOnATerminal) {
    Workspace workspace;
    const std::string box = example("box-and-diamond.mod");
    const std::string manifest = workspace.file(
        "pairs.txt",
        manifestOf({{box, example("box-and-diamond.sol")}, {box, workspace.fifo("hanging.sol")}}));
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    const std::string terminal = ptsname(master);
    TemporaryFile out("");
    const pid_t child = fork();
    if (child == 0) {
        setsid();
        const int slave = open(terminal.c_str(), O_RDWR);
        const int o = open(out.path().c_str(), O_WRONLY | O_TRUNC);
        dup2(o, 1);
        dup2(slave, 2);
        const std::string program = programPath();
        execl(program.c_str(), program.c_str(), "--run-limit=1", ("--batch=" + manifest).c_str(),
              nullptr);
        _exit(126);
    }
    std::string shown;
    char buffer[4096];
    for (ssize_t got; (got = read(master, buffer, sizeof buffer)) > 0;)
        shown.append(buffer, std::size_t(got));
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    close(master);
    recordJsonLines(readWholeFile(out.path()));
    EXPECT_NE(shown.find("\rmodalcheck: 1 of 2 pairs, "), std::string::npos) << shown;
    EXPECT_NE(shown.find(" s left\033[K"), std::string::npos) << shown;
    const std::string end = "\r\033[Kmodalcheck: 2 pairs: 1 verified, 1 unknown\r\n";
    ASSERT_GE(shown.size(), end.size());
    EXPECT_EQ(shown.substr(shown.size() - end.size()), end) << shown;
}

} // namespace
