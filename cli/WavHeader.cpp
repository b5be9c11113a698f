#include "WavHeader.h"

#include <optional>

namespace velvra::cli
{
namespace
{
constexpr juce::uint16 kFormatIeeeFloat = 3;
constexpr juce::uint32 kFloatFmtSize = 16 + 2; // the PCM fields, then cbSize (0: no more)
constexpr juce::uint32 kFactSize = 4;          // the length in sample frames
constexpr juce::uint32 kBytesNeeded = (kFloatFmtSize - 16) + 8 + kFactSize;

juce::uint32 fourCC (const char* name)
{
    return juce::ByteOrder::littleEndianInt (name);
}

struct Chunk
{
    juce::int64 position = 0; // of its 8-byte header
    juce::uint32 size = 0;
};

// The chunks this change needs, read from the header up to the data chunk.
struct FloatWavLayout
{
    Chunk junk, fmt, data;
    juce::MemoryBlock fmtBody;
};

std::optional<FloatWavLayout> readLayout (juce::InputStream& in)
{
    if (in.readInt() != int (fourCC ("RIFF")))
        return std::nullopt;
    in.readInt(); // RIFF size: the file's length does not change
    if (in.readInt() != int (fourCC ("WAVE")))
        return std::nullopt;

    FloatWavLayout layout;
    juce::uint32 previousId = 0;

    while (! in.isExhausted())
    {
        const auto position = in.getPosition();
        const auto id = juce::uint32 (in.readInt());
        const Chunk chunk { position, juce::uint32 (in.readInt()) };

        if (id == fourCC ("fact"))
            return std::nullopt; // already complete

        if (id == fourCC ("JUNK"))
            layout.junk = chunk;

        if (id == fourCC ("fmt "))
        {
            // Only the bare 16-byte float fmt chunk right after the writer's JUNK chunk.
            if (chunk.size != 16 || previousId != fourCC ("JUNK") || layout.junk.size < kBytesNeeded
                || (layout.junk.size & 1) != 0 || in.readIntoMemoryBlock (layout.fmtBody, 16) != 16
                || juce::ByteOrder::littleEndianShort (layout.fmtBody.getData()) != kFormatIeeeFloat)
                return std::nullopt;
            layout.fmt = chunk;
        }

        if (id == fourCC ("data"))
        {
            layout.data = chunk;
            return layout.fmtBody.getSize() == 16 ? std::optional (layout) : std::nullopt;
        }

        previousId = id;
        if (! in.setPosition (chunk.position + 8 + chunk.size + (chunk.size & 1)))
            return std::nullopt;
    }

    return std::nullopt;
}
} // namespace

juce::Result completeFloatWavHeader (const juce::File& file)
{
    std::optional<FloatWavLayout> layout;
    {
        juce::FileInputStream in (file);
        if (in.failedToOpen())
            return juce::Result::fail (in.getStatus().getErrorMessage());
        layout = readLayout (in);
    }

    if (! layout)
        return juce::Result::ok();

    const auto blockAlign = juce::ByteOrder::littleEndianShort (static_cast<const char*> (layout->fmtBody.getData()) + 12);
    if (blockAlign == 0)
        return juce::Result::ok();

    // JUNK (smaller), fmt with cbSize, fact: as many bytes as JUNK and the bare fmt took, so
    // whatever follows stays where it is.
    juce::MemoryOutputStream header;
    header.writeInt (int (fourCC ("JUNK")));
    header.writeInt (int (layout->junk.size - kBytesNeeded));
    header.writeRepeatedByte (0, layout->junk.size - kBytesNeeded);
    header.writeInt (int (fourCC ("fmt ")));
    header.writeInt (int (kFloatFmtSize));
    header.write (layout->fmtBody.getData(), layout->fmtBody.getSize());
    header.writeShort (0);
    header.writeInt (int (fourCC ("fact")));
    header.writeInt (int (kFactSize));
    header.writeInt (int (layout->data.size / blockAlign));
    jassert (juce::int64 (header.getDataSize()) == layout->fmt.position + 8 + 16 - layout->junk.position);

    juce::FileOutputStream out (file);
    if (out.failedToOpen() || ! out.setPosition (layout->junk.position) || ! out.write (header.getData(), header.getDataSize()))
        return juce::Result::fail (out.getStatus().failed() ? out.getStatus().getErrorMessage() : juce::String ("the header could not be rewritten"));

    out.flush();
    return out.getStatus();
}
} // namespace velvra::cli
