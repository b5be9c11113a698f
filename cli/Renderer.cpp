/*
 * Renders one input file through the processor, offline, into a stereo WAV file. The output is
 * written to a hidden temporary file next to the target, which replaces the target only when every
 * step has succeeded. FileRender::run fixes the order: open the input, then the output (which
 * needs the input's sample rate), prepare the processor, process the input, process the tail,
 * release the processor, finish the file. One block buffer, one play head and one progress record
 * are shared by all the processing steps. The optional hooks can stop the render between blocks
 * and receive progress after each write.
 */
#include "Renderer.h"

#include "RenderPlayHead.h"
#include "WavHeader.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>

namespace velvra::cli
{
namespace
{
constexpr int kOutputChannels = 2;
constexpr float kQuietLevelDb = -90.0f;  // the default tail ends once the output stays below this
constexpr double kQuietSeconds = 1.0;    // ... for this long

juce::int64 secondsToSamples (double seconds, double sampleRate)
{
    // Rounds to the nearest sample, so 1.5 s at 44100 Hz gives 66150.
    return juce::int64 (std::llround (seconds * sampleRate));
}

class FileRender
{
public:
    FileRender (MoravelAudioProcessor& processorToUse, const RenderOptions& optionsToUse, const RenderHooks& hooksToUse)
        : processor (processorToUse), options (optionsToUse), hooks (hooksToUse)
    {
    }

    RenderOutcome run()
    {
        if (auto problem = openInput(); problem.isNotEmpty())
            return { RenderStatus::failed, problem };

        if (auto problem = openOutput(); problem.isNotEmpty())
            return { RenderStatus::failed, problem };

        if (auto problem = prepareProcessor(); problem.isNotEmpty())
            return { RenderStatus::failed, problem };

        // The tail is rendered only after every input sample has been processed and written.
        auto outcome = processInput();
        if (outcome.status == RenderStatus::done)
            outcome = processTail();

        // Runs for done, stopped and failed processing alike, because prepareToPlay has already
        // been called by this point. The play head owned by this object is detached before the
        // object goes away.
        processor.releaseResources();
        processor.setPlayHead (nullptr);

        // Returning here without finishOutput leaves the temporary file unmoved, and its owner
        // deletes it, so a stopped or failed render never replaces OUTPUT.
        if (outcome.status != RenderStatus::done)
            return outcome;

        if (auto problem = finishOutput(); problem.isNotEmpty())
            return { RenderStatus::failed, problem };

        return outcome;
    }

private:
    juce::String openInput()
    {
        const auto& file = options.input;
        const auto name = "'" + file.getFullPathName() + "'";

        // Tested before existsAsFile, which is false for a folder, so a folder gets its own
        // message.
        if (file.isDirectory())
            return "cannot read " + name + ": it is a folder";

        if (! file.existsAsFile())
            return "cannot read " + name + ": no such file";

        auto stream = std::make_unique<juce::FileInputStream> (file);
        if (stream->failedToOpen())
            return "cannot read " + name + ": " + stream->getStatus().getErrorMessage();

        juce::AudioFormatManager formats;
        formats.registerBasicFormats();
        reader.reset (formats.createReaderFor (std::move (stream)));

        // A zero or negative sample rate is rejected along with unreadable data. The sample rate
        // later divides positions in the play head and sizes the tail.
        if (reader == nullptr || reader->sampleRate <= 0.0)
            return "cannot read " + name + ": not a WAV or AIFF file, or a damaged one";

        if (reader->numChannels < 1 || reader->numChannels > 2)
            return "cannot render " + name + ": it has " + juce::String (reader->numChannels)
                   + " channels; mono and stereo files are supported";

        return {};
    }

    juce::String openOutput()
    {
        const auto& file = options.output;
        const auto name = "'" + file.getFullPathName() + "'";

        if (file.isDirectory())
            return "cannot write " + name + ": it is a folder";

        if (! file.getParentDirectory().isDirectory())
            return "cannot write " + name + ": its folder does not exist";

        // The hidden temporary file sits beside the target, so the final move stays within one
        // folder.
        temporaryFile = std::make_unique<juce::TemporaryFile> (file, juce::TemporaryFile::useHiddenFile);

        auto stream = std::make_unique<juce::FileOutputStream> (temporaryFile->getFile());
        if (stream->failedToOpen())
            return "cannot write " + name + ": " + stream->getStatus().getErrorMessage();

        juce::WavAudioFormat wav;
        // The writer takes the input's sample rate and always two channels. If creation fails, the
        // stream is still owned here and is freed on return.
        writer.reset (wav.createWriterFor (stream.get(), reader->sampleRate, kOutputChannels, options.outputBits, {}, 0));

        if (writer == nullptr)
            return "cannot write " + name + ": WAV does not take " + juce::String (reader->sampleRate) + " Hz";

        // From here on the writer deletes the stream. The raw pointer is kept only to query its
        // status and to flush it.
        outputStream = stream.release(); // now owned by the writer
        return {};
    }

    juce::String prepareProcessor()
    {
        const double sampleRate = reader->sampleRate;

        juce::AudioProcessor::BusesLayout stereo;
        stereo.inputBuses.add (juce::AudioChannelSet::stereo());
        // The second input bus stays disabled, so only the stereo main input is fed.
        stereo.inputBuses.add (juce::AudioChannelSet::disabled()); // no sidechain
        stereo.outputBuses.add (juce::AudioChannelSet::stereo());

        if (! processor.setBusesLayout (stereo))
            return "the processor refused a stereo input and output";

        // The play head is attached and the seed applied before prepareToPlay, so the processor
        // can rely on both while it prepares.
        playHead = std::make_unique<RenderPlayHead> (sampleRate, options.bpm);
        processor.setPlayHead (playHead.get());
        processor.setNonRealtime (true);

        if (options.seed)
            applySeed (processor, *options.seed);

        processor.setRateAndBufferSizeDetails (sampleRate, options.blockSize);
        processor.prepareToPlay (sampleRate, options.blockSize);

        // The buffer is sized once, to the full block. A shorter final block uses only its first
        // numSamples samples through the view in process.
        block.setSize (kOutputChannels, options.blockSize);
        progress.inputLength = reader->lengthInSamples;
        progress.sampleRate = sampleRate;
        return {};
    }

    RenderOutcome processInput()
    {
        while (progress.inputSamplesDone < progress.inputLength)
        {
            if (hooks.shouldStop && hooks.shouldStop())
                return { RenderStatus::stopped, {} };

            // Each block is a full block size except the last one, which takes what is left: 1000
            // samples with blocks of 512 give 512 and then 488.
            const int numSamples = int (std::min<juce::int64> (options.blockSize, progress.inputLength - progress.inputSamplesDone));

            if (! reader->read (&block, 0, numSamples, progress.inputSamplesDone, true, true))
                return { RenderStatus::failed, "cannot read '" + options.input.getFullPathName() + "' to its end" };

            // The play head is placed at the block's first input sample, so the processor sees
            // continuous time from sample 0.
            process (progress.inputSamplesDone, numSamples);

            if (auto problem = write (numSamples); problem.isNotEmpty())
                return { RenderStatus::failed, problem };

            progress.inputSamplesDone += numSamples;
            report();
        }

        return {};
    }

    // Silence in, until the fixed tail is done or the output has stayed quiet long enough.
    RenderOutcome processTail()
    {
        const double sampleRate = progress.sampleRate;
        const bool fixedTail = options.tailSeconds.has_value();
        // A fixed tail uses its own length. Otherwise the processor's tail length is the upper
        // limit, and a tail length of 0 means no tail is rendered.
        const auto tailLimit = secondsToSamples (fixedTail ? *options.tailSeconds : processor.getTailLengthSeconds(), sampleRate);
        const auto quietLength = secondsToSamples (kQuietSeconds, sampleRate);
        // -90 dB is a gain of about 0.0000316. A sample counts as quiet only when both channels
        // are below it.
        const float quietLevel = juce::Decibels::decibelsToGain (kQuietLevelDb);
        juce::int64 quietRun = 0;

        while (progress.tailSamplesDone < tailLimit)
        {
            if (hooks.shouldStop && hooks.shouldStop())
                return { RenderStatus::stopped, {} };

            const int numSamples = int (std::min<juce::int64> (options.blockSize, tailLimit - progress.tailSamplesDone));
            block.clear();
            // Time continues from the end of the input, so the play head never jumps back when the
            // tail begins.
            process (progress.inputLength + progress.tailSamplesDone, numSamples);

            int numToKeep = numSamples;
            bool quietEnough = false;

            // Only the quiet-detection tail scans samples. quietRun carries over between blocks,
            // so a quiet second may span several blocks.
            for (int i = 0; i < numSamples && ! fixedTail; ++i)
            {
                // A NaN fails the comparison and counts as loud.
                const bool quiet = std::abs (block.getSample (0, i)) < quietLevel && std::abs (block.getSample (1, i)) < quietLevel;
                quietRun = quiet ? quietRun + 1 : 0;

                if (quietRun >= quietLength)
                {
                    // The output ends on the sample that completes the quiet second, and that
                    // quiet second stays in the file. At 44100 Hz, a run that reaches 44100 at
                    // index 300 keeps 301 samples of this block.
                    numToKeep = i + 1;
                    quietEnough = true;
                    break;
                }
            }

            if (auto problem = write (numToKeep); problem.isNotEmpty())
                return { RenderStatus::failed, problem };

            progress.tailSamplesDone += numToKeep;
            report();

            if (quietEnough)
                break;
        }

        return {};
    }

    void process (juce::int64 samplePosition, int numSamples)
    {
        // The view reuses the block's channel pointers with the current length, so the processor
        // works in place on the same memory that write() later reads.
        juce::AudioBuffer<float> view (block.getArrayOfWritePointers(), kOutputChannels, numSamples);
        // Cleared before each block, so no events carry over from the previous call.
        midi.clear();
        playHead->moveTo (samplePosition);
        processor.processBlock (view, midi);
    }

    juce::String write (int numSamples)
    {
        if (writer->writeFromAudioSampleBuffer (block, 0, numSamples))
            return {};

        return writeProblem();
    }

    juce::String writeProblem() const
    {
        // A stream error, when there is one, gives the more specific message; otherwise only the
        // writer's failure is known.
        const auto status = outputStream->getStatus();
        return "cannot write '" + options.output.getFullPathName() + "': "
               + (status.failed() ? status.getErrorMessage() : juce::String ("the write failed"));
    }

    juce::String finishOutput()
    {
        if (! writer->flush()) // writes the header for the final length
            return writeProblem();

        // The stream's status is checked only after its own flush, so a failed final write is not
        // missed.
        outputStream->flush();
        if (outputStream->getStatus().failed())
            return writeProblem();

        // Resetting the writer also deletes the stream it owns, so outputStream is not used after
        // this line.
        writer.reset(); // closes the file

        // Runs on the closed temporary file before the move, so the target only ever receives the
        // adjusted file.
        if (const auto completed = completeFloatWavHeader (temporaryFile->getFile()); completed.failed())
            return "cannot write '" + options.output.getFullPathName() + "': " + completed.getErrorMessage();

        if (! temporaryFile->overwriteTargetFileWithTemporary())
            return "cannot write '" + options.output.getFullPathName() + "': could not move the finished file into place";

        return {};
    }

    void report()
    {
        if (hooks.progress)
            hooks.progress (progress);
    }

    // The options and hooks are held by reference and must outlive this object, which renderFile
    // ensures by keeping it inside the call.
    MoravelAudioProcessor& processor;
    const RenderOptions& options;
    const RenderHooks& hooks;

    std::unique_ptr<juce::AudioFormatReader> reader;
    std::unique_ptr<juce::TemporaryFile> temporaryFile; // deletes the file unless it was moved into place
    std::unique_ptr<juce::AudioFormatWriter> writer;    // declared after the file: closes it first
    juce::FileOutputStream* outputStream = nullptr;     // owned by the writer
    std::unique_ptr<RenderPlayHead> playHead;
    juce::AudioBuffer<float> block;
    juce::MidiBuffer midi;
    // Shared between the input and tail loops: input positions first, then tail positions, and it
    // is passed whole to the progress hook.
    RenderProgress progress;
};
} // namespace

void applySeed (MoravelAudioProcessor& processor, std::uint32_t seed)
{
    // The unsigned 32-bit seed widens to int64 without change, so every seed from 0 to 4294967295
    // stays non-negative.
    processor.seedRandomSources (static_cast<juce::int64> (seed));
}

RenderOutcome renderFile (MoravelAudioProcessor& processor, const RenderOptions& options, const RenderHooks& hooks)
{
    // A new FileRender is made for each call, so no reader, writer or temporary file outlives one
    // render.
    return FileRender (processor, options, hooks).run();
}
} // namespace velvra::cli
