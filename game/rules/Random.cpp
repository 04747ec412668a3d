/*
 * Keeps four 32-bit words of state: setSeed spreads a 64-bit seed over them with two splitMix
 * draws, next reads an output from state[1] and then mixes the words, and below turns next into an
 * unbiased range. playRandom and decorationRandom each return their own function-local generator,
 * built with seed 0 on first use.
 */
#include "rules/Random.h"

namespace {
std::uint64_t splitMix(std::uint64_t& x)
{
    x += 0x9E3779B97F4A7C15ull;
    std::uint64_t z = x;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

std::uint32_t rotateLeft(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
}  // namespace

void Random::setSeed(std::uint64_t seed_)
{
    seed = seed_;
    std::uint64_t x = seed_;
    const std::uint64_t a = splitMix(x);
    const std::uint64_t b = splitMix(x);
    state[0] = static_cast<std::uint32_t>(a);
    state[1] = static_cast<std::uint32_t>(a >> 32);
    state[2] = static_cast<std::uint32_t>(b);
    state[3] = static_cast<std::uint32_t>(b >> 32);
    // The one state the generator cannot leave.
    if ((state[0] | state[1] | state[2] | state[3]) == 0)
        state[0] = 1;
}

void Random::setState(const State& state_)
{
    // setSeed(0) also sets the seed; otherwise the seed read back stays the last one given.
    if ((state_[0] | state_[1] | state_[2] | state_[3]) == 0) {
        setSeed(0);
        return;
    }
    for (std::size_t i = 0; i < state_.size(); ++i)
        state[i] = state_[i];
}

std::uint32_t Random::next()
{
    const std::uint32_t result = rotateLeft(state[1] * 5, 7) * 9;
    const std::uint32_t t = state[1] << 9;
    state[2] ^= state[0];
    state[3] ^= state[1];
    state[1] ^= state[2];
    state[0] ^= state[3];
    state[2] ^= t;
    state[3] = rotateLeft(state[3], 11);
    return result;
}

// Example for bound 10: 0xFFFFFFFF % 10 is 5, so limit is 4294967290, and the 4294967290 accepted
// values split evenly, 429496729 to each result.
int Random::below(int bound)
{
    if (bound <= 0)
        return 0;
    const std::uint32_t range = static_cast<std::uint32_t>(bound);
    // Draws past the last whole multiple of range are drawn again, so no value is favoured.
    const std::uint32_t limit = 0xFFFFFFFFu - 0xFFFFFFFFu % range;
    std::uint32_t value = next();
    while (value >= limit)
        value = next();
    return static_cast<int>(value % range);
}

Random& playRandom()
{
    static Random random;
    return random;
}

Random& decorationRandom()
{
    static Random random;
    return random;
}
