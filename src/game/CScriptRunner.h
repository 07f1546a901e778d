// Plays the game from a script on the headless backend: the script moves the virtual clock
// by loop passes and drives the mouse and keyboard, and writes what the page shows. Each
// line is one command; see README.md ("Playing from a script") for the language.
#pragma once

#include <string>
#include <vector>

class CShaveApp;

class CScriptRunner {
public:
    // Reads and checks the whole script before anything runs; false with the reason
    // ("FILE:LINE: what is wrong") in error.
    bool Load(const std::string& path, std::string& error);
    // The file the sound of the run is captured to ("" when the script writes no sound).
    const std::string& SoundCapture() const { return soundCapture; }
    // Drives the application from the window system's idle hook until the script ends.
    void Attach(CShaveApp& app);
    // 0 when every expectation held and every output was written, 1 otherwise.
    int ExitCode() const { return failed ? 1 : 0; }

private:
    struct Command {
        int line = 0;
        std::string verb;
        std::vector<std::string> args;
        std::string rest;  // the text after the verb (for type) or after the numbers (expect)
    };

    void OnIdle();
    // Runs one command; false stops the script (its error is printed).
    bool Run(const Command& command);
    void Fail(const Command& command, const std::string& message);
    void Quit();

    std::string path;
    std::vector<Command> commands;
    size_t next = 0;
    int framesLeft = 0;
    // After moving the clock the runner waits for the frame of that pass before going on, so
    // one "frame" is one drawn frame however many messages the loop pumps in between.
    bool awaitingFrame = false;
    uint64_t frameAtAdvance = 0;
    int idleCallsWaiting = 0;
    int msPerFrame = 20;
    int mouseX = 0, mouseY = 0;
    bool failed = false;
    bool finished = false;
    std::string soundCapture;
    CShaveApp* app = nullptr;
};
