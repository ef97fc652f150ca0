/*
 * Evaluates a modal formula at world 0 of a Kripke model by direct recursion, answering true,
 * false or unknown. Construction flattens the term tree into an array whose entry 0 is the root,
 * and copies the successor lists and valuations into flat arrays. The public check() then picks
 * one of two instantiations of the same recursion, one reading the copies and the other the model.
 * Failures met on the way overwrite one shared record, so an outer node that records replaces what
 * its children left.
 */
#ifndef MODALCHECK_BENCH_PLAINEVALUATION_H
#define MODALCHECK_BENCH_PLAINEVALUATION_H

// The yardstick of the evaluation: the three-valued rules written plainly, over a plain copy
// of the normalised tree (an array of nodes), and over a plain copy of the model (one
// successor list a world, one byte a variable and world) or the model itself. It keeps no
// result: every node is evaluated afresh each time it is reached, and a modal node walks its
// world's successor list. It writes the failure record as the rules say, into fields of its
// own.
#include <cstdint>
#include <vector>

#include "BooleanConstant.h"
#include "BooleanOperation.h"
#include "Kripke.h"
#include "ModalOperation.h"
#include "PropositionalVariable.h"
#include "Term.h"

// Keeps a reference to the model, which must outlive this object; the term tree is read only
// during construction.
class PlainEvaluation {
  public:
    // A row has one slot more than there are variables, so a variable's number is its index: 100
    // variables give a width of 101.
    PlainEvaluation(const Term* root, const Kripke& model, bool readsModel = false)
        : model(model), readsModel(readsModel), nbWorlds(model.nbWorlds),
          width(uint64_t(model.nbVariables) + 1) {
        copyTree(root);
        // Holds nbWorlds + 1 offsets: the successors of w lie from firstSuccessor[w] up to, not
        // including, firstSuccessor[w + 1]. If world 0 has two successors and world 1 has one, it
        // begins 0, 2, 3.
        firstSuccessor.push_back(0);
        for (uint32_t world = 0; world < nbWorlds; ++world) {
            for (uint32_t successor : model.successorsOf(world))
                successors.push_back(successor);
            firstSuccessor.push_back(successors.size());
        }
        values.assign(nbWorlds * width, 0);
        for (uint32_t world = 0; world < nbWorlds; ++world)
            for (uint64_t variable = 0; variable < width; ++variable)
                values[world * width + variable] = int8_t(model.valueOf(world, int32_t(variable)));
    }

    int check() {
        if (nodes.empty())
            return CHECK_UNKNOWN;
        return readsModel ? check<true>(0, 0) : check<false>(0, 0);
    }

    // The node is an index into nodes, not a term. check() does not reset these fields, so a run
    // that records nothing leaves the earlier contents.
    uint32_t recordNode = 0, recordWorld = 0;
    int recordCode = CODE_NONE;

  private:
    enum class Kind : uint8_t { constant, literal, conjunction, disjunction, box, diamond };
    struct Node {
        Kind kind;
        // Consulted for literals only, so the tree must already have its negations pushed down to
        // the variables.
        bool negated;
        int32_t id; // of a literal; of a constant, its value
        std::vector<uint32_t> children;
    };
    std::vector<Node> nodes;
    const Kripke& model;
    bool readsModel;
    uint64_t nbWorlds;
    uint64_t width;
    std::vector<uint64_t> firstSuccessor;
    std::vector<uint32_t> successors;
    std::vector<int8_t> values;

    // Numbers the nodes in preorder: the parent takes its index before its children are copied,
    // which puts the root at 0.
    uint32_t copyTree(const Term* term) {
        const uint32_t index = uint32_t(nodes.size());
        nodes.push_back(Node{Kind::constant, term->negated, 0, {}});
        if (const auto* literal = dynamic_cast<const PropositionalVariable*>(term)) {
            nodes[index].kind = Kind::literal;
            nodes[index].id = literal->id;
        } else if (const auto* constant = dynamic_cast<const BooleanConstant*>(term)) {
            nodes[index].id = constant->value ? 1 : 0;
        } else if (const auto* modal = dynamic_cast<const ModalOperation*>(term)) {
            nodes[index].kind = modal->op == O_BOX ? Kind::box : Kind::diamond;
        } else if (const auto* list = dynamic_cast<const BooleanOperation*>(term)) {
            nodes[index].kind = list->op == O_AND ? Kind::conjunction : Kind::disjunction;
        }
        for (const Term* child : term->children) {
            // The recursive call grows nodes and may move its storage, so it must finish before
            // nodes[index] is looked up; a reference held across it would dangle.
            const uint32_t below = copyTree(child);
            nodes[index].children.push_back(below);
        }
        return index;
    }

    void record(uint32_t node, uint32_t world, int code) {
        recordNode = node;
        recordWorld = world;
        recordCode = code;
    }

    // One function for each way of reading the model, so that the code of one never shapes
    // the other's.
    template <bool onModel> int check(uint32_t index, uint32_t world) {
        const Node& node = nodes[index];
        // Comes before any array access, since world indexes values and firstSuccessor; even a
        // constant is unknown outside the model.
        if (world >= nbWorlds) {
            record(index, world, CODE_NOT_A_WORLD);
            return CHECK_UNKNOWN;
        }
        switch (node.kind) {
        case Kind::constant:
            return node.id != 0 ? CHECK_TRUE : CHECK_FALSE;
        case Kind::literal: {
            // In the copy, an id beyond the row would read the next world's values, so it counts
            // as 0, no value. A negative id turns huge when cast and ends there too.
            const int value = onModel                    ? model.valueOf(world, node.id)
                              : uint64_t(node.id) < width ? values[world * width + node.id]
                                                          : 0;
            // For ~p2 the required value is -1: a stored -1 gives true, 1 gives false and 0
            // unknown.
            const int required = node.negated ? -1 : 1;
            if (value == required)
                return CHECK_TRUE;
            record(index, world, value == -required ? CODE_OPPOSITE_VALUE : CODE_NO_VALUE);
            return value == -required ? CHECK_FALSE : CHECK_UNKNOWN;
        }
        case Kind::conjunction: {
            bool someUnknown = false;
            for (uint32_t child : node.children) {
                const int result = check<onModel>(child, world);
                // A false child settles the conjunction and its record stands; an unknown one does
                // not, as a later child may still be false.
                if (result == CHECK_FALSE)
                    return CHECK_FALSE;
                someUnknown = someUnknown || result == CHECK_UNKNOWN;
            }
            if (!someUnknown)
                return CHECK_TRUE;
            record(index, world, CODE_AND_UNKNOWN);
            return CHECK_UNKNOWN;
        }
        case Kind::disjunction: {
            bool someFalse = false, someUnknown = false;
            for (uint32_t child : node.children) {
                const int result = check<onModel>(child, world);
                if (result == CHECK_TRUE)
                    return CHECK_TRUE;
                someFalse = someFalse || result == CHECK_FALSE;
                someUnknown = someUnknown || result == CHECK_UNKNOWN;
            }
            // With every child false, or no child, the result is false and no record is made for
            // this node.
            if (!someUnknown)
                return CHECK_FALSE;
            record(index, world, someFalse ? CODE_OR_FALSE_AND_UNKNOWN : CODE_OR_ALL_UNKNOWN);
            return CHECK_UNKNOWN;
        }
        case Kind::box:
        case Kind::diamond: {
            const Successors list = onModel
                                        ? model.successorsOf(world)
                                        : Successors{successors.data() + firstSuccessor[world],
                                                     uint32_t(firstSuccessor[world + 1] -
                                                              firstSuccessor[world])};
            if (node.kind == Kind::box) {
                for (uint32_t successor : list) {
                    const int result = check<onModel>(node.children[0], successor);
                    // The first successor that is not true decides, even if unknown, and the
                    // child's record is kept. Without successors the box is true.
                    if (result != CHECK_TRUE)
                        return result;
                }
                return CHECK_TRUE;
            }
            // A diamond is never false: if no successor is true, or there is none, it is unknown,
            // and its own record replaces those left by the successors tried.
            for (uint32_t successor : list)
                if (check<onModel>(node.children[0], successor) == CHECK_TRUE)
                    return CHECK_TRUE;
            record(index, world, CODE_NO_WITNESS);
            return CHECK_UNKNOWN;
        }
        }
        return CHECK_UNKNOWN;
    }
};

#endif
