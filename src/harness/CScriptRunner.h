// Plays the game from a script on the headless backend: the script moves the virtual clock
// by loop passes and drives the mouse and keyboard, and writes what the page shows. Each
// line is one command; see README.md ("Playing from a script") for the language.
//
// The script is read as it runs, one line at a time, so its length does not set the memory
// the run needs; a line is read up to kMaxLineLength and no further. Load checks every line
// first (keeping only the head and the sound file), so a script error still stops the run
// before anything plays.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>

#include "harness/ScriptParser.h"

class IScriptTarget;

class CScriptRunner {
public:
    enum class Display { Unset, Window, Fullscreen };

    // A script line holds one command; a longer line is refused, not read.
    static constexpr size_t kMaxLineLength = kMaxScriptLineLength;

    // Checks the whole script; false with the reason ("FILE:LINE: what is wrong") in error.
    bool Load(const std::string& path, std::string& error);
    // Checks that no output of the run (the sound capture, the recording, text and png files,
    // the frames) is the script itself or a file another output writes while it runs; false
    // with the reason in error. Call after Load.
    bool CheckOutputs(const std::string& record, const std::string& frames, std::string& error);
    // The file the sound of the run is captured to ("" when the script writes no sound).
    const std::string& SoundCapture() const { return soundCapture; }
    // The head of the script: the random generator's state and the display mode to start
    // with (set before the game starts).
    bool HasSeed() const { return hasSeed; }
    uint32_t Seed() const { return seed; }
    Display StartDisplay() const { return display; }
    // Drives the application from the window system's idle hook until the script ends.
    void Attach(IScriptTarget& app);
    // The loop is about to run a pass: a pass the script waits for moves the clock now.
    void OnPass();
    // Writes every frame drawn as FOLDER/frame-000001.png, -000002, … (for comparing runs).
    void SaveFramesTo(const std::string& folder) { framesFolder = folder; }
    // The program's loop has ended: when the program quit before the script's end and commands
    // remain, says where it ended and how many did not run, and the run fails.
    void ProgramEnded();
    // 0 when every expectation held, every output was written and every command ran; 1 otherwise.
    int ExitCode() const { return failed ? 1 : 0; }

private:
    void OnIdle();
    // Reads the next command; false at the end of the script or on a read error (failed).
    bool Next(ScriptCommand& command);
    // The commands (not comments, not sound) from the reading position to the end.
    int CountCommandsLeft();
    // Runs one command; false stops the script (its error is printed).
    bool Run(const ScriptCommand& command);
    void Fail(int line, const std::string& message);
    void Quit();
    void SaveNewFrame();

    std::string path;
    std::ifstream in;
    int lineNumber = 0;
    int64_t passesLeft = 0;
    uint32_t passMs = 20;
    int idleCallsWaiting = 0;
    int msPerFrame = 20;
    int mouseX = 0, mouseY = 0;
    bool failed = false;
    bool finished = false;
    int quitLine = 0;  // the line of the script's quit command, once it ran
    std::string soundCapture;
    bool hasSeed = false;
    uint32_t seed = 1;
    Display display = Display::Unset;
    std::string framesFolder;
    uint64_t framesSaved = 0;
    IScriptTarget* app = nullptr;
};
