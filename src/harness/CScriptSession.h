// The run of a program on the framework around its main loop: the backend (headless for a
// script), a script that plays the program and a recording that writes it down, and the
// verdict at the end. A program's main() needs no platform or headless header of its own.
#pragma once

#include <string>
#include <vector>

#include "harness/CScriptRecorder.h"
#include "harness/CScriptRunner.h"

class IScriptTarget;

class CScriptSession {
public:
    // The program's name, as a recording's first line tells how to replay it.
    explicit CScriptSession(const std::string& programName) { recorder.SetProgramName(programName); }

    // Keeps the process's arguments for the window system and the command line (first thing in main).
    static void SetArguments(int argc, char** argv);

    // Selects the backend (headless with a script, the play backend without), loads and checks
    // the script and its outputs, starts the sound capture and the recording. Empty paths leave
    // their part out. False with the reason in error.
    bool Prepare(const std::string& script, const std::string& record, const std::string& frames, std::string& error);
    // What the script asks of the start (seed, display mode); read after Prepare.
    const CScriptRunner& Runner() const { return runner; }
    // Lets the script and the recorder drive and watch the application, from each loop pass.
    void Attach(IScriptTarget& app);
    // The window system for the chosen backend; false with the reason.
    bool OpenWindowSystem(std::string& reason);
    // After the main loop: detaches, finishes the recording; the exit code (1 when an
    // expectation failed, an output was not written or the sound capture failed) and the
    // reasons, one message each, in errors.
    int Finish(std::vector<std::string>& errors);

private:
    CScriptRunner runner;
    CScriptRecorder recorder;
    std::string script;
    std::string record;
};
