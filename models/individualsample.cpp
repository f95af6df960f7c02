#include "individualsample.h"

#include "picturerandom.h"

#include <algorithm>

namespace {

// `count` of `from` chosen at random, appended to `to`.
void takeAtRandom(std::vector<int> &from, size_t count, std::vector<int> &to, PictureRandom &random)
{
    // A partial Fisher-Yates: the first `count` places get a uniform choice.
    count = std::min(count, from.size());
    for (size_t i = 0; i < count; ++i)
        std::swap(from[i], from[i + size_t(random.below(from.size() - i))]);
    to.insert(to.end(), from.begin(), from.begin() + std::ptrdiff_t(count));
}

} // namespace

IndividualSample::IndividualSample(const Genealogy &genealogy, int room, uint64_t seed)
{
    PictureRandom random(seed);
    const int last = genealogy.generations();
    m_drawn.resize(size_t(last) + 1);
    m_whole.resize(size_t(last) + 1);
    std::vector<bool> drawnBefore;  // the previous generation's, by individual
    for (int t = 0; t <= last; ++t) {
        const int individuals = genealogy.individuals(t);
        std::vector<int> &drawn = m_drawn[size_t(t)];
        m_whole[size_t(t)] = individuals <= room;
        if (individuals <= room) {
            drawn.resize(size_t(individuals));
            for (int j = 0; j < individuals; ++j)
                drawn[size_t(j)] = j;
        } else {
            std::vector<int> children, others;
            for (int j = 0; j < individuals; ++j) {
                bool child = false;
                for (int gene : {2 * j, 2 * j + 1}) {
                    const int parent = t > 0 ? genealogy.parent(t, gene) : -1;
                    child = child || (parent >= 0 && drawnBefore[size_t(parent / 2)]);
                }
                (child ? children : others).push_back(j);
            }
            takeAtRandom(children, size_t(room), drawn, random);
            takeAtRandom(others, size_t(room) - drawn.size(), drawn, random);
            std::sort(drawn.begin(), drawn.end());
        }
        drawnBefore.assign(size_t(individuals), false);
        for (int j : drawn)
            drawnBefore[size_t(j)] = true;
    }
}

int IndividualSample::place(int t, int individual) const
{
    const std::vector<int> &drawn = m_drawn[size_t(t)];
    const auto found = std::lower_bound(drawn.begin(), drawn.end(), individual);
    return found != drawn.end() && *found == individual ? int(found - drawn.begin()) : -1;
}
