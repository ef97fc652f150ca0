#ifndef MODALCHECK_TESTS_HINTIKKAORACLE_H
#define MODALCHECK_TESTS_HINTIKKAORACLE_H

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "RandomFormulas.h"
#include "logic/Logic.h"

// Satisfiability of a small formula in each logic, decided the plain way, apart from the
// product's procedures: every assignment of truth values to the atoms and boxes of the formula
// is a candidate world (diamonds are negated boxes), the relation between candidates is read
// off their boxes as the logic's filtration has it, and candidates with a diamond (or, where the
// logic is serial, any need of a successor) that no candidate left can meet are removed until
// none is; the formula is satisfiable when a candidate left makes it true. K5 has no filtration
// of this kind: it is decided on the shape of its models, a world and a cluster of candidates
// that all have the same boxes.
class HintikkaOracle {
  public:
    explicit HintikkaOracle(const Plain& formula) : root(convert(formula)) {}

    std::size_t nbBases() const { return nbAtoms() + boxes.size(); }

    bool satisfiable(Logic logic) const {
        const uint32_t count = uint32_t(1) << nbBases();
        std::vector<uint32_t> operandsTrue(count);
        for (uint32_t world = 0; world < count; ++world)
            for (std::size_t box = 0; box < boxes.size(); ++box)
                if (holds(boxes[box], world))
                    operandsTrue[world] |= uint32_t(1) << box;
        const FrameConditions conditions = conditionsOf(logic);
        if (logic == Logic::K5)
            return clusterShaped(operandsTrue);
        std::vector<bool> alive(count);
        for (uint32_t world = 0; world < count; ++world)
            alive[world] = !conditions.reflexive || (boxesOf(world) & ~operandsTrue[world]) == 0;
        const auto related = [&](uint32_t from, uint32_t to) {
            const uint32_t from_ = boxesOf(from), to_ = boxesOf(to);
            if ((from_ & ~operandsTrue[to]) != 0)
                return false;
            if (logic == Logic::KB && (to_ & ~operandsTrue[from]) != 0)
                return false;
            if ((logic == Logic::K4 || logic == Logic::S4) && (from_ & ~to_) != 0)
                return false;
            if ((logic == Logic::S5 || logic == Logic::KD45) && from_ != to_)
                return false;
            return true;
        };
        for (bool removed = true; removed;) {
            removed = false;
            for (uint32_t world = 0; world < count; ++world) {
                if (!alive[world])
                    continue;
                uint32_t met = 0;
                bool successor = false;
                for (uint32_t other = 0; other < count; ++other)
                    if (alive[other] && related(world, other)) {
                        met |= ~operandsTrue[other];
                        successor = true;
                    }
                if ((needsOf(world) & ~met) != 0 || (conditions.serial && !successor)) {
                    alive[world] = false;
                    removed = true;
                }
            }
        }
        for (uint32_t world = 0; world < count; ++world)
            if (alive[world] && holds(root, world))
                return true;
        return false;
    }

  private:
    // A formula with negations: 't', 'f', 'a' atom number, '!', '&', '|', 'b' box number.
    struct Full {
        char op;
        uint32_t index = 0;
        std::vector<Full> operands;
    };

    std::map<int, uint32_t> atoms;     // by atom: its bit
    std::map<std::string, uint32_t> boxNumbers;
    std::vector<Full> boxes;           // their operands, by number
    Full root;

    std::size_t nbAtoms() const { return atoms.size(); }
    uint32_t allBoxes() const { return (uint32_t(1) << boxes.size()) - 1; }
    uint32_t boxesOf(uint32_t world) const { return world >> nbAtoms(); }
    uint32_t needsOf(uint32_t world) const { return ~boxesOf(world) & allBoxes(); }

    static std::string keyOf(const Full& formula) {
        std::string key(1, formula.op);
        key += std::to_string(formula.index) + "(";
        for (const Full& operand : formula.operands)
            key += keyOf(operand) + ",";
        return key + ")";
    }

    static Full negation(Full formula) { return Full{'!', 0, {std::move(formula)}}; }

    Full boxOf(Full operand) {
        const std::string key = keyOf(operand);
        auto known = boxNumbers.find(key);
        if (known == boxNumbers.end()) {
            known = boxNumbers.emplace(key, uint32_t(boxes.size())).first;
            boxes.push_back(std::move(operand));
        }
        return Full{'b', known->second, {}};
    }

    Full convert(const Plain& formula) {
        switch (formula.op) {
        case 't':
        case 'f':
            return Full{formula.op, 0, {}};
        case 'l': {
            auto atom = atoms.emplace(formula.atom, uint32_t(atoms.size())).first;
            Full literal{'a', atom->second, {}};
            return formula.positive ? literal : negation(literal);
        }
        case '&':
        case '|': {
            Full junction{formula.op, 0, {}};
            for (const Plain& operand : formula.operands)
                junction.operands.push_back(convert(operand));
            return junction;
        }
        case '[':
            return boxOf(convert(formula.operands[0]));
        default:
            return negation(boxOf(negation(convert(formula.operands[0]))));
        }
    }

    // Atoms are bits from 0 in the order met, boxes the bits above them.
    bool holds(const Full& formula, uint32_t world) const {
        switch (formula.op) {
        case 't':
            return true;
        case 'f':
            return false;
        case 'a':
            return (world >> formula.index) & 1;
        case 'b':
            return (boxesOf(world) >> formula.index) & 1;
        case '!':
            return !holds(formula.operands[0], world);
        case '&':
            for (const Full& operand : formula.operands)
                if (!holds(operand, world))
                    return false;
            return true;
        default:
            for (const Full& operand : formula.operands)
                if (holds(operand, world))
                    return true;
            return false;
        }
    }

    // A K5 model generated by its world 0: world 0 reaches some worlds of a cluster, in which
    // every world reaches every world; so the cluster's worlds are reflexive and have the same
    // boxes.
    bool clusterShaped(const std::vector<uint32_t>& operandsTrue) const {
        const uint32_t count = uint32_t(operandsTrue.size());
        for (uint32_t first = 0; first < count; ++first) {
            if (!holds(root, first))
                continue;
            if (needsOf(first) == 0)
                return true; // no diamond: no successor needed
            for (uint32_t shared = 0; shared <= allBoxes(); ++shared) {
                std::vector<uint32_t> cluster;
                for (uint32_t world = 0; world < count; ++world)
                    if (boxesOf(world) == shared && (shared & ~operandsTrue[world]) == 0)
                        cluster.push_back(world);
                for (bool removed = true; removed;) {
                    removed = false;
                    uint32_t met = 0;
                    for (uint32_t world : cluster)
                        met |= ~operandsTrue[world];
                    std::vector<uint32_t> left;
                    for (uint32_t world : cluster)
                        if ((needsOf(world) & ~met) == 0)
                            left.push_back(world);
                    removed = left.size() != cluster.size();
                    cluster = left;
                }
                uint32_t met = 0;
                for (uint32_t world : cluster)
                    if ((boxesOf(first) & ~operandsTrue[world]) == 0)
                        met |= ~operandsTrue[world];
                if ((needsOf(first) & ~met) == 0)
                    return true;
            }
        }
        return false;
    }
};

#endif
