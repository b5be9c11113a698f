// The diffusion-network reverb processes its signal in chunks of at most this many samples;
// every block's output buffer holds one chunk.
#pragma once

namespace CloudSeed
{
inline constexpr int kMaxChunkSize = 2048;
} // namespace CloudSeed
