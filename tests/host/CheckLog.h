// The host check's report: one line per check on stdout ("PASS", "FAIL" or "SKIP", the
// check's name, what the host saw) and the failure count the exit code is made from.
// Message thread only.
#pragma once

#include <juce_core/juce_core.h>

#include <iostream>

namespace hostcheck
{
class CheckLog
{
public:
    bool expect (bool ok, const juce::String& check, const juce::String& detail)
    {
        print (ok ? "PASS" : "FAIL", check, detail);
        ++(ok ? passes : failures);
        return ok;
    }

    void skip (const juce::String& check, const juce::String& reason) { print ("SKIP", check, reason); }

    int numPasses() const noexcept { return passes; }
    int numFailures() const noexcept { return failures; }

private:
    static void print (const char* tag, const juce::String& check, const juce::String& detail)
    {
        std::cout << tag << "  " << check << ": " << detail << std::endl;
    }

    int passes = 0, failures = 0;
};
} // namespace hostcheck
