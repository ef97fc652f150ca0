// The time limit prints one verdict at most: the alarm's own text while the run has written
// nothing of its verdict, nothing once it writes it. Each case runs in a child process of its
// own, which the alarm may end; the alarm is brought on with raise() or from another thread,
// at exactly the moment the case names.
#include <gtest/gtest.h>

#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "../JsonRecord.h"

#include "SolutionDescriptor.h"
#include "cli/TimeLimit.h"
#include "cli/Verifier.h"

namespace {

struct Ended {
    std::string out;
    int status = -1;
};

// What work, run in a child process with standard output caught, prints and ends with.
Ended inChild(const std::function<int()>& work) {
    std::fflush(stdout);
    const int out = memfd_create("out", 0);
    const pid_t child = fork();
    if (child == 0) {
        dup2(out, 1);
        std::signal(SIGALRM, [](int) { TimeLimit::expire(); });
        const int status = work();
        std::fflush(stdout);
        _exit(status);
    }
    int status = 0;
    waitpid(child, &status, 0);
    Ended ended{solution::contentOf(out), WIFEXITED(status) ? WEXITSTATUS(status) : -1};
    close(out);
    return ended;
}

void write(const char* text) {
    std::fputs(text, stdout);
    std::fflush(stdout);
}

TEST(TimeLimit, PrintsOneVerdictWhereverTheAlarmComes) {
    struct Case {
        const char* name;
        std::function<int()> work;
        Ended expected;
    };
    const Case cases[] = {
        {"during the evaluation",
         [] {
             TimeLimit::prepare("LIMIT\n", 20, 5);
             raise(SIGALRM);
             write("OK 1\n");
             return 0;
         },
         {"LIMIT\n", 20}},
        {"once the verdict is being written",
         [] {
             TimeLimit::prepare("LIMIT\n", 20, 5);
             TimeLimit::hold();
             raise(SIGALRM);
             write("OK 1\n");
             return 0;
         },
         {"OK 1\n", 0}},
        // what is left to do after the verdict is cut short, the verdict's status kept
        {"while the verdict was written, with a witness to come",
         [] {
             TimeLimit::prepare("LIMIT\n", 20, 5);
             TimeLimit::hold();
             write("UNKNOWN: \n\n");
             raise(SIGALRM);
             TimeLimit::prepare("c cut short\n", 21, 5);
             write("c the witness\n");
             return 21;
         },
         {"UNKNOWN: \n\nc cut short\n", 21}},
        // a further run in the same process does not inherit the alarm of an earlier one
        {"after the limit was disarmed",
         [] {
             TimeLimit::prepare("LIMIT\n", 20, 5);
             TimeLimit::hold();
             raise(SIGALRM);
             TimeLimit::disarm();
             TimeLimit::prepare("LIMIT\n", 20, 5);
             write("OK 1\n");
             return 0;
         },
         {"OK 1\n", 0}},
        {"the text cannot be written",
         [] {
             TimeLimit::prepare("LIMIT\n", 20, 50);
             close(1);
             raise(SIGALRM);
             return 0;
         },
         {"", 50}},
    };
    for (const Case& row : cases) {
        const Ended ended = inChild(row.work);
        EXPECT_EQ(ended.out, row.expected.out) << row.name;
        EXPECT_EQ(ended.status, row.expected.status) << row.name;
    }
}

// The handler runs on whichever thread the signal finds; the run's own thread and the handler
// take turns, whatever the timing: either the alarm's text or the verdict, never both. The
// alarm comes at times spread from before the verdict is written to after it.
TEST(TimeLimit, AnAlarmOnAnotherThreadAndTheVerdictNeverBothPrint) {
    for (int round = 0; round < 40; ++round) {
        const Ended ended = inChild([round] {
            TimeLimit::prepare("LIMIT\n", 20, 5);
            std::atomic<bool> go{false};
            std::thread alarm([&go, round] {
                while (!go.load()) {
                }
                for (volatile int spin = 0; spin < round * 1000; ++spin) {
                }
                raise(SIGALRM); // the handler runs on this thread
            });
            go.store(true);
            for (volatile int spin = 0; spin < 10000; ++spin) {
            }
            TimeLimit::hold();
            write("OK 1\n");
            alarm.join(); // the run goes on after its verdict
            return 0;
        });
        const bool limit = ended.out == "LIMIT\n" && ended.status == 20;
        const bool verdict = ended.out == "OK 1\n" && ended.status == 0;
        EXPECT_TRUE(limit || verdict) << round << ": " << ended.out << ", status " << ended.status;
    }
}

// Where the alarm comes in a whole run of the program's code.
Verifier::Moment alarmAt = Verifier::Moment::outputWritten;

void alarmWhenReached(Verifier::Moment moment) {
    if (moment == alarmAt)
        raise(SIGALRM);
}

// The program's run with the options given, on the problem p1 and the answer, with its time
// limit armed and its alarm brought on at the moment given.
Ended runWithAlarm(std::vector<std::string> arguments, const std::string& answer,
                   Verifier::Moment moment) {
    char path[] = "/tmp/modalcheck-limit-XXXXXX";
    const int problem = mkstemp(path);
    EXPECT_EQ(::write(problem, "p1\n", 3), 3);
    close(problem);
    const int fd = solution::descriptorOf(answer);
    alarmAt = moment;
    arguments.insert(arguments.begin(), "modalcheck");
    arguments.insert(arguments.end(), {"--status", "--time-limit=100", path});
    const Ended ended = inChild([&] {
        std::vector<char*> argv;
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        Verifier::Options environment;
        environment.solutionFd = fd;
        environment.onMoment = alarmWhenReached;
        return Verifier::run(int(arguments.size()), argv.data(), environment);
    });
    close(fd);
    unlink(path);
    return ended;
}

const std::string verified = "s SATISFIABLE\nv 1 1\nv 1 0\n";
const std::string unsettled = "s SATISFIABLE\nv 1 1\nv 0\n";
const std::string unknownText = "UNKNOWN: p1is not in w_0(nor its negation) \n\n";
const std::string cutShort = "c the witness was cut short: the time limit was reached\n";

// An alarm that comes once the verdict is written prints nothing more: the verdict and its
// status stand. One that comes before the witness is made cuts the witness short.
TEST(TimeLimitRun, TheVerdictWrittenStands) {
    using Moment = Verifier::Moment;
    struct Case {
        const char* name;
        std::vector<std::string> options;
        const std::string& answer;
        Moment moment;
        Ended expected;
    };
    const Case cases[] = {
        {"after the output", {}, verified, Moment::outputWritten, {"OK 1\n", 0}},
        {"after the verdict", {}, verified, Moment::verdictDecided, {"OK 1\n", 0}},
        {"before the witness", {"--explain"}, unsettled, Moment::verdictDecided,
         {unknownText + cutShort, 20}},
        {"after the witness", {"--explain"}, unsettled, Moment::outputWritten,
         {unknownText +
              "c witness on the normalised formula (the tree that is evaluated), from w_0:\n"
              "c w_0: p1 at 1:1 is unknown: the valuation of w_0 (answer line 3) has no value for "
              "p1\n",
          20}},
    };
    for (const Case& row : cases) {
        const Ended ended = runWithAlarm(row.options, row.answer, row.moment);
        EXPECT_EQ(ended.out, row.expected.out) << row.name;
        EXPECT_EQ(ended.status, row.expected.status) << row.name;
    }
}

// In JSON the object is written at the end, but the verdict stands as soon as it is known: an
// alarm then only cuts the witness short.
TEST(TimeLimitRun, TheJsonObjectIsOneWhereverTheAlarmComes) {
    using Moment = Verifier::Moment;
    using nlohmann::json;
    struct Case {
        const char* name;
        std::vector<std::string> options;
        const std::string& answer;
        Moment moment;
        std::string verdictClass;
        std::string verdict;
    };
    const Case cases[] = {
        {"after the output", {}, verified, Moment::outputWritten, "verified", "OK 1\n"},
        {"after the verdict", {}, verified, Moment::verdictDecided, "verified", "OK 1\n"},
        {"before the witness", {"--explain"}, unsettled, Moment::verdictDecided, "unknown",
         unknownText + cutShort},
    };
    for (const Case& row : cases) {
        std::vector<std::string> options = row.options;
        options.push_back("--format=json");
        const Ended ended = runWithAlarm(options, row.answer, row.moment);
        recordJsonLines(ended.out);
        ASSERT_EQ(ended.out.find('\n'), ended.out.size() - 1) << row.name << ": " << ended.out;
        const json object = json::parse(ended.out);
        EXPECT_EQ(object.at("class"), row.verdictClass) << row.name;
        EXPECT_EQ(object.at("status"), ended.status) << row.name;
        EXPECT_EQ(object.at("verdict"), row.verdict) << row.name;
    }
}

} // namespace
