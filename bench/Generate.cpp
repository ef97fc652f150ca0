// Writes the benchmark workloads: a problem file and a solution for each.
//   generate WORKLOAD DIRECTORY [SIZE]
// WORKLOAD is one of: worlds, layered, nodes, implications, literals, and the answer shapes
// short, sparse, shuffled, edges, mixed, clusters. SIZE sets the number of layers and nested boxes
// (layered, 12 by default), the depth of the balanced formula (nodes, 19), the number of
// implications (implications, 10^6) or of literals (literals, 10^6).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

class Output {
  public:
    explicit Output(const std::string& path) : file(std::fopen(path.c_str(), "w")) {
        if (file == nullptr) {
            std::perror(path.c_str());
            std::exit(1);
        }
        std::setvbuf(file, nullptr, _IOFBF, 1 << 20);
    }
    ~Output() { std::fclose(file); }
    void text(const char* piece) { std::fputs(piece, file); }
    void number(long long value) { std::fprintf(file, "%lld", value); }

  private:
    FILE* file;
};

// (a) 10^6 worlds of 100 literals each; world w > 0 hangs below world (w - 1) / 10.
void worlds(const std::string& directory) {
    const long nbWorlds = 1000000, nbVariables = 100;
    Output problem(directory + "/worlds.mod");
    problem.text("begin\n[r1] <r1> [r1] ( p1 | ~p1 | p2 ) & <r1> p3 | ~p3\nend\n");
    // A formula that visits every world: the evaluation's own cost on a tree-shaped model.
    Output everywhere(directory + "/worlds-everywhere.mod");
    everywhere.text("[r1] ( p1 | ~p1 ) & [r1] [r1] [r1] [r1] [r1] [r1] ( p2 | ~p2 )\n");
    Output solution(directory + "/worlds.sol");
    solution.text("c tree-shaped model\ns SATISFIABLE\nv 100 1000000\n");
    std::mt19937 random(1);
    for (long w = 0; w < nbWorlds; ++w) {
        solution.text("v");
        for (long v = 1; v <= nbVariables; ++v) {
            solution.text(random() & 1 ? " " : " -");
            solution.number(v);
        }
        solution.text(" 0\n");
    }
    for (long w = 1; w < nbWorlds; ++w) {
        solution.text("v r w");
        solution.number((w - 1) / 10);
        solution.text(" w");
        solution.number(w);
        solution.text("\n");
    }
}

// (b) world 0, then 12 layers of 8 worlds, each world linked to every world of the next layer,
// under 12 nested boxes: 8^12 paths.
void layered(const std::string& directory, int nbLayers) {
    const int width = 8;
    Output problem(directory + "/layered.mod");
    for (int i = 0; i < nbLayers; ++i)
        problem.text("[r1] ");
    problem.text("p1\n");
    Output solution(directory + "/layered.sol");
    solution.text("s SATISFIABLE\nv 1 ");
    solution.number(1 + nbLayers * width);
    solution.text("\n");
    for (int w = 0; w < 1 + nbLayers * width; ++w)
        solution.text("v 1 0\n");
    auto first = [&](int layer) { return layer == 0 ? 0 : 1 + (layer - 1) * width; };
    auto size = [&](int layer) { return layer == 0 ? 1 : width; };
    for (int layer = 0; layer < nbLayers; ++layer)
        for (int from = 0; from < size(layer); ++from)
            for (int to = 0; to < width; ++to) {
                solution.text("v r w");
                solution.number(first(layer) + from);
                solution.text(" w");
                solution.number(first(layer + 1) + to);
                solution.text("\n");
            }
}

// (c) a balanced formula of about 10^6 nodes over 64 variables and a small model.
void nodesBelow(Output& problem, int depth, unsigned& leaf) {
    if (depth == 0) {
        static const char* shapes[] = {"[r1] p", "<r1> ~p", "p", "~ <r1> p"};
        problem.text(shapes[leaf % 4]);
        problem.number(1 + leaf % 64);
        ++leaf;
        return;
    }
    problem.text(depth % 2 ? "( " : "begin ");
    nodesBelow(problem, depth - 1, leaf);
    problem.text(depth % 3 ? " | " : " & ");
    nodesBelow(problem, depth - 1, leaf);
    problem.text(depth % 2 ? " )" : " end");
}

void nodes(const std::string& directory, int depth) {
    Output problem(directory + "/nodes.mod");
    unsigned leaf = 0;
    nodesBelow(problem, depth, leaf);
    problem.text("\n");
    Output solution(directory + "/nodes.sol");
    solution.text("s SATISFIABLE\nv 64 3\n");
    std::mt19937 random(2);
    for (int w = 0; w < 3; ++w) {
        solution.text("v");
        for (int v = 1; v <= 64; ++v) {
            solution.text(random() & 1 ? " " : " -");
            solution.number(v);
        }
        solution.text(" 0\n");
    }
    solution.text("v r w0 w1\nv r w0 w2\nv r w1 w2\nv r w2 w0\n");
}

// (d) p1 -> p1 -> ... with 10^6 implications: a tree 10^6 levels deep.
void implications(const std::string& directory, long count) {
    Output problem(directory + "/implications.mod");
    problem.text("p1");
    for (long i = 0; i < count; ++i)
        problem.text(" -> p1");
    problem.text("\n");
    Output solution(directory + "/implications.sol");
    solution.text("s SATISFIABLE\nv 1 1\nv 1 0\n");
}

// (e) one world whose valuation line holds 10^6 literals.
void literals(const std::string& directory, long count) {
    Output problem(directory + "/literals.mod");
    problem.text("p1 & ~p2 & p");
    problem.number(count - 1);
    problem.text(" & ~p");
    problem.number(count);
    problem.text("\n");
    Output solution(directory + "/literals.sol");
    solution.text("s SATISFIABLE\nv ");
    solution.number(count);
    solution.text(" 1\nv");
    for (long v = 1; v <= count; ++v) {
        solution.text(v % 2 ? " " : " -");
        solution.number(v);
    }
    solution.text(" 0\n");
}


std::vector<long> firstVariables(long count) {
    std::vector<long> variables;
    for (long v = 1; v <= count; ++v)
        variables.push_back(v);
    return variables;
}

// The formula of the answer shapes: it reads a few variables near the root of the model.
void shapeProblem(const std::string& path) {
    Output problem(path);
    problem.text("[r1] ( p1 | ~p1 | p2 ) & <r1> p3 | ~p3\n");
}

// One world's valuation line: the given variables, each with a random sign, then " 0" when
// closed, then the line end.
void valuationLine(Output& solution, const std::vector<long>& variables, std::mt19937& random,
                   bool closed = true, const char* lineEnd = "\n") {
    solution.text("v");
    for (long variable : variables) {
        solution.text(random() & 1 ? " " : " -");
        solution.number(variable);
    }
    if (closed)
        solution.text(" 0");
    solution.text(lineEnd);
}

void edgeLine(Output& solution, long source, long target, const char* lineEnd = "\n") {
    solution.text("v r w");
    solution.number(source);
    solution.text(" w");
    solution.number(target);
    solution.text(lineEnd);
}

// A tree of the given number of worlds: world w > 0 hangs below world (w - 1) / branching.
void treeEdges(Output& solution, long nbWorlds, long branching, const char* lineEnd = "\n") {
    for (long w = 1; w < nbWorlds; ++w)
        edgeLine(solution, (w - 1) / branching, w, lineEnd);
}

// Writes a shape's problem file and begins its answer with the status and the header.
void beginShape(Output& solution, const std::string& problemPath, long nbVariables,
                long nbWorlds) {
    shapeProblem(problemPath);
    solution.text("c a prover's answer\ns SATISFIABLE\nv ");
    solution.number(nbVariables);
    solution.text(" ");
    solution.number(nbWorlds);
    solution.text("\n");
}

// 20 literals per world in order, on a tree of 1 + 100 + 100^2 + 100^3 worlds.
void shortLines(const std::string& directory) {
    const long nbWorlds = 1010101, nbVariables = 20;
    Output solution(directory + "/short.sol");
    beginShape(solution, directory + "/short.mod", nbVariables, nbWorlds);
    std::mt19937 random(3);
    std::vector<long> variables = firstVariables(nbVariables);
    for (long w = 0; w < nbWorlds; ++w)
        valuationLine(solution, variables, random);
    treeEdges(solution, nbWorlds, 100);
}

// 10^6 worlds of 5 literals each out of 10^4 variables, in any order, on a tree.
void sparse(const std::string& directory) {
    const long nbWorlds = 1000000, nbVariables = 10000;
    Output solution(directory + "/sparse.sol");
    beginShape(solution, directory + "/sparse.mod", nbVariables, nbWorlds);
    std::mt19937 random(4);
    std::vector<long> variables(5);
    for (long w = 0; w < nbWorlds; ++w) {
        for (long& variable : variables)
            variable = 1 + long(random() % nbVariables);
        valuationLine(solution, variables, random);
    }
    treeEdges(solution, nbWorlds, 10);
}

// 111,111 worlds listing their 100 variables in a random order, on a tree.
void shuffled(const std::string& directory) {
    const long nbWorlds = 111111, nbVariables = 100;
    Output solution(directory + "/shuffled.sol");
    beginShape(solution, directory + "/shuffled.mod", nbVariables, nbWorlds);
    std::mt19937 random(5);
    std::vector<long> variables = firstVariables(nbVariables);
    for (long w = 0; w < nbWorlds; ++w) {
        std::shuffle(variables.begin(), variables.end(), random);
        valuationLine(solution, variables, random);
    }
    treeEdges(solution, nbWorlds, 10);
}

// The header and 10^4 worlds of 20 literals, for the shapes that differ in their edges.
void twentyLiteralWorlds(Output& solution, const std::string& problem, long nbWorlds,
                         std::mt19937& random) {
    const long nbVariables = 20;
    beginShape(solution, problem, nbVariables, nbWorlds);
    std::vector<long> variables = firstVariables(nbVariables);
    for (long w = 0; w < nbWorlds; ++w)
        valuationLine(solution, variables, random);
}

// 10^4 worlds of 20 literals, then 10^7 edges between random worlds.
void edges(const std::string& directory) {
    const long nbWorlds = 10000, nbEdges = 10000000;
    Output solution(directory + "/edges.sol");
    std::mt19937 random(6);
    twentyLiteralWorlds(solution, directory + "/edges.mod", nbWorlds, random);
    for (long e = 0; e < nbEdges; ++e)
        edgeLine(solution, long(random() % nbWorlds), long(random() % nbWorlds));
}

// 10^4 worlds of 20 literals in 10 clusters of 1000 worlds, every world of a cluster an edge to
// every world of it: 10^7 edges in an equivalence relation, which every frame check passes
// through to its end.
void clusters(const std::string& directory) {
    const long nbWorlds = 10000, clusterSize = 1000;
    Output solution(directory + "/clusters.sol");
    std::mt19937 random(8);
    twentyLiteralWorlds(solution, directory + "/clusters.mod", nbWorlds, random);
    for (long from = 0; from < nbWorlds; ++from) {
        const long first = from - from % clusterSize;
        for (long to = first; to < first + clusterSize; ++to)
            edgeLine(solution, from, to);
    }
}

// 10^6 worlds as real answers have them: 0 to 40 literals in order with gaps, a few lines
// without the closing 0, comment lines between them, every line ended by CRLF.
void mixed(const std::string& directory) {
    const long nbWorlds = 1000000, nbVariables = 60;
    shapeProblem(directory + "/mixed.mod");
    Output solution(directory + "/mixed.sol");
    solution.text("c a prover's answer\r\ns SATISFIABLE\r\nv ");
    solution.number(nbVariables);
    solution.text(" ");
    solution.number(nbWorlds);
    solution.text("\r\n");
    std::mt19937 random(7);
    std::vector<long> variables;
    for (long w = 0; w < nbWorlds; ++w) {
        variables.clear();
        const long count = long(random() % 41);
        for (long v = 1; long(variables.size()) < count; ++v)
            if (random() % 3 != 0)
                variables.push_back(v);
        valuationLine(solution, variables, random, random() % 8 != 0, "\r\n");
        if (w % 100 == 99)
            solution.text("c world done\r\n");
    }
    treeEdges(solution, nbWorlds, 10, "\r\n");
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: %s WORKLOAD DIRECTORY [SIZE]\n",
                     argv[0]);
        return 2;
    }
    const std::string workload = argv[1], directory = argv[2];
    const long size = argc == 4 ? std::atol(argv[3]) : 0;
    if (workload == "worlds")
        worlds(directory);
    else if (workload == "layered")
        layered(directory, size > 0 ? int(size) : 12);
    else if (workload == "nodes")
        nodes(directory, size > 0 ? int(size) : 19);
    else if (workload == "implications")
        implications(directory, size > 0 ? size : 1000000);
    else if (workload == "literals")
        literals(directory, size > 0 ? size : 1000000);
    else if (workload == "short")
        shortLines(directory);
    else if (workload == "sparse")
        sparse(directory);
    else if (workload == "shuffled")
        shuffled(directory);
    else if (workload == "edges")
        edges(directory);
    else if (workload == "mixed")
        mixed(directory);
    else if (workload == "clusters")
        clusters(directory);
    else {
        std::fprintf(stderr, "unknown workload %s\n", workload.c_str());
        return 2;
    }
    return 0;
}
