// Plays the game from a script on the headless backend: the script moves the virtual clock
// by loop passes and drives the mouse and keyboard, and writes what the page shows. Each
// line is one command; see README.md ("Playing from a script") for the language.
//
// The script is read as it runs, one line at a time, so its length does not set the memory
// the run needs. Load checks every line first (keeping only the head and the sound file), so
// a script error still stops the run before anything plays.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>

class CShaveApp;

class CScriptRunner {
public:
    enum class Display { Unset, Window, Fullscreen };

    // Checks the whole script; false with the reason ("FILE:LINE: what is wrong") in error.
    bool Load(const std::string& path, std::string& error);
    // The file the sound of the run is captured to ("" when the script writes no sound).
    const std::string& SoundCapture() const { return soundCapture; }
    // The head of the script: the random generator's state and the display mode to start
    // with (set before the game starts).
    bool HasSeed() const { return hasSeed; }
    uint32_t Seed() const { return seed; }
    Display StartDisplay() const { return display; }
    // Drives the application from the window system's idle hook until the script ends.
    void Attach(CShaveApp& app);
    // The loop is about to run a pass: a pass the script waits for moves the clock now.
    void OnPass();
    // Writes every frame drawn as FOLDER/frame-000001.png, -000002, … (for comparing runs).
    void SaveFramesTo(const std::string& folder) { framesFolder = folder; }
    // 0 when every expectation held and every output was written, 1 otherwise.
    int ExitCode() const { return failed ? 1 : 0; }

    // Text for the terminal: control bytes, C1 controls and bytes that are no UTF-8 are
    // written as \xNN, so a bad option or script line cannot drive the terminal.
    static std::string Printable(const std::string& text);

    // One command of the language, checked.
    struct Command {
        int line = 0;
        std::string verb;  // "" for a blank or comment line
        int a = 0, b = 0;  // numbers, by verb: frames/ms-per-frame/pass/key/button/row, count/column
        std::string text;  // file, typed text, expected text, display mode
    };
    // Reads one line; false with what is wrong (without file and line) in error.
    static bool Parse(const std::string& line, Command& command, std::string& error);

private:
    void OnIdle();
    // Reads the next command; false at the end of the script or on a read error (failed).
    bool Next(Command& command);
    // Runs one command; false stops the script (its error is printed).
    bool Run(const Command& command);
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
    std::string soundCapture;
    bool hasSeed = false;
    uint32_t seed = 1;
    Display display = Display::Unset;
    std::string framesFolder;
    uint64_t framesSaved = 0;
    CShaveApp* app = nullptr;
};
