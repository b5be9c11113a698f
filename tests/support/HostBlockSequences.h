// Test support: block-size sequences a host may send, each with the block size it prepared for:
// one fixed size per case across the odd and round sizes hosts use, a DAW export's opening
// (768, 256, then 1024s) and random sizes up to the prepared one.
#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace velvra::test
{
struct HostBlockSequence
{
    int prepared;
    std::vector<int> blocks; // taken in turn, repeated
};

inline std::vector<HostBlockSequence> hostBlockSequences()
{
    std::vector<HostBlockSequence> sequences;
    for (const int block : { 1, 7, 42, 64, 85, 100, 127, 235, 256, 500, 512, 700, 1000, 1024, 4096 })
        sequences.push_back ({ block, { block } });
    sequences.push_back ({ 1024, { 768, 256, 1024 } });

    juce::Random random (9);
    std::vector<int> randomSizes;
    for (int i = 0; i < 300; ++i)
        randomSizes.push_back (1 + random.nextInt (1024));
    sequences.push_back ({ 1024, randomSizes });
    return sequences;
}
} // namespace velvra::test
