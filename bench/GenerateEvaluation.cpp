// Writes the evaluation workloads, NAME.mod and NAME.sol for each, into a directory.
//   generate_evaluation DIRECTORY
// Prints one line a workload: "NAME MODAL_NODES WORLDS_REACHED".
#include <cstdio>
#include <string>

#include "EvaluationShapes.h"

namespace {

// Builds each workload of a fixed table in memory, writes its two texts and only then prints its
// line, so a printed name means both files were written. The first failed write ends the run with
// status 1, leaving the files of earlier workloads in place.
bool write(const std::string& path, const std::string& text) {
    FILE* file = std::fopen(path.c_str(), "w");
    if (file == nullptr)
        return false;
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // fclose comes first in the condition so that the file is closed even after a short write; it
    // also flushes the buffer, so a full disk may show up only here.
    return std::fclose(file) == 0 && written;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIRECTORY\n", argv[0]);
        return 2;
    }
    const std::string directory = argv[1];
    // Default arguments are not part of a function's type, so lambdas without captures wrap the
    // calls and convert to one common pointer type.
    const std::pair<const char*, shapes::Shape (*)()> workloads[] = {
        {"fan-of-diamonds", [] { return shapes::fanOfDiamonds(); }},
        {"fan-of-boxes", [] { return shapes::fanOfBoxes(); }},
        {"diamonds-under-boxes", [] { return shapes::diamondsUnderBoxes(); }},
        {"alternating-depth-12", [] { return shapes::alternatingBoxesAndDiamonds(); }},
        {"tree-every-edge-twice", [] { return shapes::treeWithEveryEdgeTwice(); }},
        {"depth-10-formula-100k", [] { return shapes::trueFormulaOfModalDepth(100000); }},
        {"depth-10-formula-200k", [] { return shapes::trueFormulaOfModalDepth(200000); }},
        {"depth-10-formula-400k", [] { return shapes::trueFormulaOfModalDepth(400000); }},
    };
    for (const auto& [name, make] : workloads) {
        // Built inside the loop, so one workload's texts are freed before the next are made.
        const shapes::Shape shape = make();
        if (!write(directory + "/" + name + ".mod", shape.problem) ||
            !write(directory + "/" + name + ".sol", shape.solution)) {
            std::perror(name);
            return 1;
        }
        std::printf("%s %llu %llu\n", name, (unsigned long long)shape.modalNodes,
                    (unsigned long long)shape.worldsReached);
    }
    return 0;
}
