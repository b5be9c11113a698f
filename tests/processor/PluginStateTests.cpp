// The state block a host saves: its byte layout, a save/restore round trip with the state
// extras, and the malformed blocks that must change nothing.
#include "presets/UserPresetFiles.h"
#include "processor/ParameterStateRestore.h"
#include "processor/PluginProcessor.h"

#include <gtest/gtest.h>

namespace
{
// Returns the processor's current state block by value, so tests can compare whole blocks byte for
// byte.
juce::MemoryBlock save (MoravelAudioProcessor& p)
{
    juce::MemoryBlock block;
    p.getStateInformation (block);
    return block;
}

// Hand-builds a state block so tests can feed XML text the processor never writes itself, or
// corrupt its header afterwards.
juce::MemoryBlock wrap (const juce::String& xmlText)
{
    // The framework's wrapper: magic, length, UTF-8 text, zero byte.
    juce::MemoryOutputStream out;
    // writeInt stores little-endian, so the first four bytes come out as 56 43 32 21, as
    // FreshInstanceBlockLayout checks.
    out.writeInt (0x21324356);
    const auto utf8 = xmlText.toUTF8();
    // sizeInBytes counts the terminating zero, so it is dropped here. For example, "<Parameters/>"
    // gives a length of 13 and a block of 4 + 4 + 13 + 1 = 22 bytes.
    const auto length = static_cast<int> (utf8.sizeInBytes() - 1);
    out.writeInt (length);
    out.write (utf8.getAddress(), static_cast<size_t> (length));
    out.writeByte (0);
    return out.getMemoryBlock();
}

// setValueNotifyingHost takes a normalised value, so the plain value is first mapped through the
// parameter's range. On a skewed range such as reverb_decay, 7.5 does not land at 7.5/20.
void setPlain (MoravelAudioProcessor& p, const char* id, float v)
{
    auto* param = p.parameterTree.getParameter (id);
    param->setValueNotifyingHost (param->convertTo0to1 (v));
}
} // namespace

TEST (PluginState, FreshInstanceBlockLayout)
{
    MoravelAudioProcessor p;
    const auto block = save (p);
    const auto* bytes = static_cast<const juce::uint8*> (block.getData());
    ASSERT_GT (block.getSize(), 9u);
    EXPECT_EQ (bytes[0], 0x56);
    EXPECT_EQ (bytes[1], 0x43);
    EXPECT_EQ (bytes[2], 0x32);
    EXPECT_EQ (bytes[3], 0x21);
    // The length field counts only the text: the block's size minus 4 magic bytes, 4 length bytes
    // and 1 trailing zero.
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (bytes + 4), block.getSize() - 9);
    EXPECT_EQ (bytes[block.getSize() - 1], 0);

    // The text starts after the 8 header bytes and ends at the trailing zero byte.
    const juce::String text (juce::CharPointer_UTF8 (reinterpret_cast<const char*> (bytes + 8)));
    EXPECT_TRUE (text.startsWith ("<?xml"));
    EXPECT_FALSE (text.containsChar ('\n'));

    const auto xml = juce::parseXML (text);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "Parameters");
    // A fresh instance saves the extras at their defaults: factory preset 0, an empty user path
    // attribute that is still present, the advanced panel closed, and a 900 × 560 window.
    EXPECT_EQ (xml->getStringAttribute ("savedPresetIsFactory"), "1");
    EXPECT_EQ (xml->getStringAttribute ("savedPresetFactoryIndex"), "0");
    EXPECT_TRUE (xml->hasAttribute ("savedPresetUserPath"));
    EXPECT_EQ (xml->getStringAttribute ("savedPresetUserPath"), "");
    EXPECT_EQ (xml->getStringAttribute ("savedAdvancedOpen"), "0");
    EXPECT_EQ (xml->getStringAttribute ("windowWidth"), "900");
    EXPECT_EQ (xml->getStringAttribute ("windowHeight"), "560");
    // One PARAM child for each of the 72 parameters.
    EXPECT_EQ (xml->getNumChildElements(), 72);
    EXPECT_EQ (xml->getFirstChildElement()->getTagName(), "PARAM");
}

TEST (PluginState, RoundTripRestoresParametersAndExtras)
{
    MoravelAudioProcessor source;
    setPlain (source, "reverb_decay", 7.5f);
    setPlain (source, "delay_style_2", 3.0f);
    setPlain (source, "tap2_division", 6.0f);
    setPlain (source, "master_bypass", 1.0f);
    // The non-ASCII characters in the path check that the UTF-8 text survives the round trip.
    source.setSavedPresetIdentity ({ false, 7, "/home/singer/Presets/User/Throw ünïcode.mrp" });
    source.storedAdvancedOpen = true;
    source.storedWindowWidth = 1350;
    source.storedWindowHeight = 840;
    const auto block = save (source);

    MoravelAudioProcessor target;
    target.setStateInformation (block.getData(), static_cast<int> (block.getSize()));

    // Compares the normalised value of every parameter, looked up by ID, rather than only the four
    // that were changed.
    for (auto* param : source.getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (param);
        EXPECT_FLOAT_EQ (target.parameterTree.getParameter (ranged->getParameterID())->getValue(), ranged->getValue())
            << ranged->getParameterID();
    }
    EXPECT_FALSE (target.getSavedPresetIdentity().isFactory);
    EXPECT_EQ (target.getSavedPresetIdentity().factoryIndex, 7);
    EXPECT_EQ (target.getSavedPresetIdentity().userPath, source.getSavedPresetIdentity().userPath);
    EXPECT_TRUE (target.storedAdvancedOpen.load());
    EXPECT_EQ (target.storedWindowWidth.load(), 1350);
    EXPECT_EQ (target.storedWindowHeight.load(), 840);
    // Right after setStateInformation returns, the restore has marked the preset identity as known
    // and raised the editor guard.
    EXPECT_TRUE (target.hasPresetIdentity.load());
    EXPECT_TRUE (target.restoringState.load());

    // Saving the restored instance gives the same bytes.
    EXPECT_EQ (save (target), block);
}

// Each restore holds the editor's guard for 2 s. A second restore inside that window keeps it
// for its own 2 s: the first restore's timer must not lower it.
TEST (PluginState, OverlappingRestoresKeepTheGuardForTheLatest)
{
    MoravelAudioProcessor source;
    const auto block = save (source);
    // Runs the message loop for the given milliseconds so that the restore timers can fire.
    const auto pump = [] (int ms) { juce::MessageManager::getInstance()->runDispatchLoopUntil (ms); };

    MoravelAudioProcessor p;
    p.setStateInformation (block.getData(), static_cast<int> (block.getSize()));
    pump (1000);
    p.setStateInformation (block.getData(), static_cast<int> (block.getSize()));
    pump (1500); // 2.5 s after the first restore, 1.5 s after the second
    // By now the first restore's 2 s window has passed, and only the second restore's window,
    // which ends at 3 s, keeps the guard up.
    EXPECT_TRUE (p.restoringState.load());

    // The 10 s deadline keeps the loop from spinning forever if the guard never drops.
    const auto deadline = juce::Time::getMillisecondCounter() + 10000;
    while (p.restoringState.load() && juce::Time::getMillisecondCounter() < deadline)
        pump (50);
    EXPECT_FALSE (p.restoringState.load()) << "the latest restore's window ends the guard";
}

TEST (PluginState, RootChoiceAndMissingWindowSize)
{
    MoravelAudioProcessor p;
    // The child tagged "parameters" is picked even though <Other/> comes before it and its case
    // differs from the tree's type.
    const auto wrapped = wrap (R"(<Session><Other/><parameters savedPresetFactoryIndex="4">)"
                               R"(<PARAM id="reverb_size" value="0.25"/></parameters></Session>)");
    p.storedWindowWidth = 1200;
    p.setStateInformation (wrapped.getData(), static_cast<int> (wrapped.getSize()));
    EXPECT_FLOAT_EQ (p.parameterTree.getRawParameterValue ("reverb_size")->load(), 0.25f);
    EXPECT_EQ (p.getSavedPresetIdentity().factoryIndex, 4);
    // The state has no window size, so the width returns to the default 900 instead of keeping the
    // 1200 set before the restore.
    EXPECT_EQ (p.storedWindowWidth.load(), 900);

    MoravelAudioProcessor q;
    const auto firstChild = wrap (R"(<Session><Whatever><PARAM id="reverb_size" value="0.75"/></Whatever></Session>)");
    q.setStateInformation (firstChild.getData(), static_cast<int> (firstChild.getSize()));
    // With no parameters-named child, the first child element is read instead.
    EXPECT_FLOAT_EQ (q.parameterTree.getRawParameterValue ("reverb_size")->load(), 0.75f);

    // Whatever the chosen element was called, the live tree stays "Parameters", so what the
    // host saves next restores again.
    for (auto* restored : { &p, &q })
    {
        EXPECT_EQ (restored->parameterTree.state.getType().toString(), "Parameters");
        const auto resaved = save (*restored);
        MoravelAudioProcessor fresh;
        fresh.setStateInformation (resaved.getData(), static_cast<int> (resaved.getSize()));
        EXPECT_EQ (save (fresh), resaved);
    }
}

TEST (PluginState, MalformedBlocksChangeNothing)
{
    // reverb_size is moved off its default so that any partial restore would show up in the saved
    // bytes.
    MoravelAudioProcessor p;
    setPlain (p, "reverb_size", 0.9f);
    const auto before = save (p);

    // Each block breaks a different rule: the text is not XML, the magic is wrong, the length is
    // zero, the root has no children, or the nesting is 200000 levels deep.
    auto notXml = wrap ("this is not xml at all");
    auto badMagic = wrap ("<Parameters/>");
    static_cast<juce::uint8*> (badMagic.getData())[0] = 0x00;
    auto zeroLength = wrap ("<Parameters/>");
    std::memset (static_cast<char*> (zeroLength.getData()) + 4, 0, 4);
    auto lonelyRoot = wrap ("<Session/>");
    // Nested far past what the recursive parser's stack survives.
    auto deeplyNested = wrap ("<Parameters>" + juce::String::repeatedString ("<a>", 200000) + "</Parameters>");
    // A valid magic and a length of 1, but no text byte and no terminator after the header.
    const juce::uint8 tiny[8] { 0x56, 0x43, 0x32, 0x21, 1, 0, 0, 0 };

    for (auto* block : { &notXml, &badMagic, &zeroLength, &lonelyRoot, &deeplyNested })
        p.setStateInformation (block->getData(), static_cast<int> (block->getSize()));
    p.setStateInformation (tiny, sizeof (tiny));
    p.setStateInformation (nullptr, 0);

    EXPECT_EQ (save (p), before);
    // None of the blocks counted as a restore, so the preset identity stays unknown.
    EXPECT_FALSE (p.hasPresetIdentity.load());
}

TEST (PluginState, LengthLargerThanTheBlockIsCutToTheBytesPresent)
{
    MoravelAudioProcessor source;
    setPlain (source, "reverb_damping", 0.6f);
    auto block = save (source);
    // The length field now claims far more text than the block holds; the restore is expected to
    // read only the bytes actually present.
    const juce::uint8 huge[4] { 0xff, 0xff, 0xff, 0x7f }; // little-endian 0x7fffffff
    std::memcpy (static_cast<char*> (block.getData()) + 4, huge, 4);

    MoravelAudioProcessor target;
    target.setStateInformation (block.getData(), static_cast<int> (block.getSize()));
    EXPECT_NEAR (target.parameterTree.getRawParameterValue ("reverb_damping")->load(), 0.6f, 1e-6f);
}

// A saved state or a user preset that leaves parameters out (an older or hand-edited file)
// changes only what it holds; every other parameter keeps its current value.
TEST (PluginState, PartialStatesAndPresetsKeepTheParametersTheyLeaveOut)
{
    // tap1_time_ms carries a value; reverb_decay is named but has no value attribute.
    const auto partial = juce::String ("<Parameters><PARAM id=\"tap1_time_ms\" value=\"321\"/>"
                                       "<PARAM id=\"reverb_decay\"/></Parameters>");

    // Moves five parameters off their defaults, so keeping them can be told apart from a reset.
    // For example, delay_mode goes from 1 to 0 and rotator2_rate from 0.3 to 2.5.
    auto setUp = [] (MoravelAudioProcessor& p)
    {
        setPlain (p, "delay_mode", 0.0f);
        setPlain (p, "delay_style", 2.0f);
        setPlain (p, "reverb_bypass", 0.0f);
        setPlain (p, "rotator2_rate", 2.5f);
        setPlain (p, "reverb_decay", 9.0f);
    };
    auto expectKept = [] (MoravelAudioProcessor& p, const char* path)
    {
        auto raw = [&p] (const char* id) { return p.parameterTree.getRawParameterValue (id)->load(); };
        EXPECT_FLOAT_EQ (raw ("tap1_time_ms"), 321.0f) << path;
        EXPECT_EQ (raw ("delay_mode"), 0.0f) << path;
        EXPECT_EQ (raw ("delay_style"), 2.0f) << path;
        EXPECT_EQ (raw ("reverb_bypass"), 0.0f) << path;
        EXPECT_FLOAT_EQ (raw ("rotator2_rate"), 2.5f) << path;
        EXPECT_FLOAT_EQ (raw ("reverb_decay"), 9.0f) << path; // named without a value
    };

    {
        MoravelAudioProcessor p;
        setUp (p);
        const auto block = wrap (partial);
        p.setStateInformation (block.getData(), static_cast<int> (block.getSize()));
        expectKept (p, "saved state");
    }
    {
        MoravelAudioProcessor p;
        setUp (p);
        // The partial text is wrapped in a preset root and parsed against the live tree's type; an
        // empty optional would mean the preset was rejected.
        const auto tree = velvra::parseUserPreset ("<MoravelPreset name=\"x\" version=\"1.0\">" + partial + "</MoravelPreset>",
                                                   p.parameterTree.state.getType());
        ASSERT_TRUE (tree.has_value());
        velvra::replaceParameterState (p.parameterTree, *tree);
        expectKept (p, "user preset");
    }
}

// A host may leave a two-state parameter at any normalised value (0.568 reads "on"). After a
// restore every parameter's normalised value is that of its stored value, as a host reads it.
TEST (PluginState, RestoredSwitchesTakeTheNormalisedFormOfTheirStoredValue)
{
    struct Case
    {
        const char* id;
        float savedNormalised, inBetween;
    };
    // Each in-between value lies on the same side of 0.5 as its saved value: 0.568 and 0.531
    // above, 0.114 and 0.49 below.
    constexpr Case kCases[] { { "feedback_locked", 1.0f, 0.568f }, { "delay_bypass", 0.0f, 0.114f },
                              { "tap1_sync", 1.0f, 0.531f }, { "master_bypass", 0.0f, 0.49f } };

    MoravelAudioProcessor p;
    for (const auto& c : kCases)
        p.parameterTree.getParameter (c.id)->setValueNotifyingHost (c.savedNormalised);
    const auto block = save (p);

    for (const auto& c : kCases)
        p.parameterTree.getParameter (c.id)->setValueNotifyingHost (c.inBetween);
    p.setStateInformation (block.getData(), static_cast<int> (block.getSize()));

    for (auto* parameter : p.getParameters())
    {
        const auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        ASSERT_NE (ranged, nullptr);
        const float stored = p.parameterTree.getRawParameterValue (ranged->getParameterID())->load();
        // Checks every parameter, not only the four switches, against its stored plain value.
        EXPECT_NEAR (ranged->getValue(), ranged->convertTo0to1 (stored), 1.0e-6f) << ranged->getParameterID();
    }
    for (const auto& c : kCases)
        EXPECT_EQ (p.parameterTree.getParameter (c.id)->getValue(), c.savedNormalised) << c.id;
}
