// Records a game as a script that replays it exactly: the head (random state, display mode,
// window size), then for each loop pass the milliseconds the clock moved ("pass") and, in
// between, the input the user gave (mouse, buttons, keys, typed characters, focus, the close
// button). The program's clock stands still between passes while recording, so the replay's
// virtual clock can give every read the same value. At the end come "expect" lines for the
// 25 rows of the last screen, placed where the replay still sees that screen.
//
// Lines go to the file as they are settled; the few held back (the running pass line, the
// typed characters, the input after the last pass) are written by the crash signals too.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace plat {
struct MSG;
}
class IScriptTarget;
class CGfxPage;

class CScriptRecorder {
public:
    CScriptRecorder();
    ~CScriptRecorder();

    // The program its first line names (how to replay it); "trn6" unless set before Start.
    void SetProgramName(const std::string& name) { programName = name; }
    // Creates the file and starts the recorded clock; false with the reason in error.
    bool Start(const std::string& path, std::string& error);
    // Watches the user's input to the application's window.
    void Attach(IScriptTarget& app);
    // The loop is about to run a pass.
    void OnPass();
    // The program ended: the last screen's expect lines, the held-back lines; closes the file.
    // False when the file could not be written in full.
    bool Finish();

private:
    void OnInput(const plat::MSG& message);
    void WriteHead();
    // Settles the held-back lines (and the typed characters) into the file.
    void Settle();
    void FlushTyped();
    void Append(const std::string& text);
    void UpdateTail();
    // Copies what the page shows now.
    void KeepScreen();
    // The lines for count passes of passMs (one line holds at most the count the reader takes).
    std::string PassLines(int64_t count) const;
    std::string ExpectLines();

    IScriptTarget* app = nullptr;
    bool recording = false;
    bool writeFailed = false;
    bool headWritten = false;
    uint32_t seed = 1;
    // The running pass line: passes of passMs milliseconds, not yet in the file.
    uint32_t passMs = 0;
    int64_t passCount = 0;
    // Input lines after the running pass line, held with it.
    std::string held;
    std::string typed;  // characters typed since the last other input (one "type" line)
    int mouseX = -100000, mouseY = -100000;
    bool closedByUser = false;
    // The screen the last frame shows, read before each pass and at the close button.
    // A copy of the page's pixels, taken before each pass and at the close button (copying is
    // cheap, reading the text back is not: it is read once, at the end).
    std::string programName = "trn6";
    std::unique_ptr<CGfxPage> shown;
    bool shownFullscreen = false;
    uint64_t shownFrame = UINT64_MAX;
};
