#pragma once

#include "genealogy.h"

#include <cstdint>
#include <vector>

// Which individuals of each generation a picture with room for `room` per
// row draws. A generation that fits is drawn whole. Above, generation 0's
// are a random sample; each next generation's are taken first among the
// children of the individuals drawn before it (an individual with a gene
// copied from one of them), at random when there are more, and the room
// left filled at random with the others: an individual's descendants stay
// in view as far as the room allows.
class IndividualSample {
public:
    IndividualSample() = default;
    // The sample of every generation of `genealogy`, drawn from `seed`.
    IndividualSample(const Genealogy &genealogy, int room, uint64_t seed);

    // The individuals of generation t drawn, in increasing order.
    const std::vector<int> &drawn(int t) const { return m_drawn[size_t(t)]; }
    // Whether generation t is drawn whole.
    bool whole(int t) const { return m_whole[size_t(t)]; }
    // The place of an individual of generation t among those drawn; -1 when not drawn.
    int place(int t, int individual) const;

private:
    std::vector<std::vector<int>> m_drawn;
    std::vector<bool> m_whole;
};
