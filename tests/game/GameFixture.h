// A fake host for the game's states: scripted input, recorded sound calls and a text screen
// that keeps what was put, plus level files in a folder of their own.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "events/CEventQueue.h"
#include "game/CLevel.h"
#include "game/IShaveHost.h"
#include "input/KeyCodes.h"
#include "input/XBasicInput.h"
#include "sound/CSoundSystem.h"
#include "text/Stream.h"
#include "textmode/ITextScreen.h"

// Keeps a key's state apart from its press: KeyPressed may be asked any number of times while a
// key is held, but ReleasedKeyPressed uses the press up.
struct ScriptedInput : XBasicInput {
    std::set<int> held;      // key codes down now
    std::set<int> newPress;  // presses not yet taken by ReleasedKeyPressed
    int x = 0, y = 0;

    // A second call without a Release counts as a new press of a key already held.
    void Press(int code) {
        held.insert(code);
        newPress.insert(code);
    }
    void Release(int code) {
        held.erase(code);
        // A press not yet taken is lost on release, so a test must run a step between Press and
        // Release.
        newPress.erase(code);
    }
    bool Update() override { return true; }
    bool KeyPressed(int code) override { return held.count(code) != 0; }
    bool ReleasedKeyPressed(int code) override { return newPress.erase(code) != 0; }
    int MouseX() override { return x; }
    int MouseY() override { return y; }
    int MouseButtons() override {
        // One bit per button: left gives 1, right 2, both 3.
        return (held.count(kKeyMouseButton1) ? 1 : 0) | (held.count(kKeyMouseButton2) ? 2 : 0);
    }
    void MoveToCell(int cx, int cy) {
        // Aims inside the cell rather than at its edge: cell (12, 5) gives (99, 65), which divides
        // back by 8 and 12 to the same cell. These are window coordinates, without the full-screen
        // origin.
        x = cx * kCellWidth + 3;
        y = cy * kCellHeight + 5;
    }
};

// Sounds play until stopped; a one-shot also until the test lets it end (Finish).
struct RecordingSound : CSoundSystem {
    std::set<int> playing;
    std::vector<std::string> calls;
    bool IsSoundPlaying(int id) override { return playing.count(id) != 0; }
    bool Play(int id, int position) override {
        // Logged even if the sound already plays, so a needless restart shows up in the list.
        calls.push_back("play " + std::to_string(id));
        playing.insert(id);
        return true;
    }
    bool Loop(int id) override {
        calls.push_back("loop " + std::to_string(id));
        playing.insert(id);
        return true;
    }
    bool StopSound(int id) override {
        // Only a stop that ended something is logged; stopping a silent sound leaves no trace.
        if (playing.erase(id)) calls.push_back("stop " + std::to_string(id));
        return true;
    }
    // A one-shot came to its end.
    void Finish(int id) { playing.erase(id); }
};

struct TextCells : ITextScreen {
    struct Cell {
        uint8_t c = ' ', fg = 0, bg = 0;
    };
    std::array<Cell, kScreenColumns * kScreenRows> cells{};
    void PutChar(int x, int y, uint8_t c, uint8_t fg, uint8_t bg) override {
        // Drops cells outside the grid, so text that runs off the screen cannot spill into the
        // next row.
        if (x < 0 || x >= kScreenColumns || y < 0 || y >= kScreenRows) return;
        cells[size_t(y * kScreenColumns + x)] = {c, fg, bg};
    }
    // Unlike PutChar this checks nothing; the caller must stay within the grid.
    const Cell& At(int x, int y) const { return cells[size_t(y * kScreenColumns + x)]; }
    std::string Row(int y) const {
        std::string s;
        for (int x = 0; x < kScreenColumns; ++x) s += char(At(x, y).c);
        return s;
    }
    void Clear() { cells = {}; }
};

// The numbers appear in the recorded calls, so "loop 2" is the foam.
enum : int { kShaveId = 1, kFoamId = 2, kHurtId = 3 };

struct FakeHost : IShaveHost {
    ScriptedInput input;
    RecordingSound sound;
    TextCells screen;
    bool fullscreen = false;
    bool quit = false;
    XBasicInput& Input() override { return input; }
    CSoundSystem& Sound() override { return sound; }
    int ShaveSound() const override { return kShaveId; }
    int FoamSound() const override { return kFoamId; }
    int HurtSound() const override { return kHurtId; }
    bool IsFullscreen() const override { return fullscreen; }
    ITextScreen& Screen() override { return screen; }
    void RequestQuit() override { quit = true; }
};

// Collects the texts of the "App.ChangeState" events sent to the global queue.
struct StateChanges : IEventListener {
    // Initialised before the constructor's body adds the listener, so OnEvent never compares
    // against an unset id.
    int32_t id = GetGlobalQueue().RegisterEvent("App.ChangeState");
    std::vector<std::string> texts;
    StateChanges() { GetGlobalQueue().AddListener(this); }
    ~StateChanges() override {
        GetGlobalQueue().RemoveListener(this);
        // Empties the queue once this listener is gone, so that events still waiting do not reach
        // the next test.
        GetGlobalQueue().ProcessEvents();
    }
    void OnEvent(const Event& e) override {
        if (e.id == id) texts.push_back(e.text);
    }
    std::vector<std::string> Take() {
        // Events wait in the queue until processed. The swap then empties the list, so each call
        // returns only what is new since the last.
        GetGlobalQueue().ProcessEvents();
        std::vector<std::string> out;
        out.swap(texts);
        return out;
    }
};

class GameTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Named after the running test, so that tests with different names do not see each other's
        // level files.
        folder = std::filesystem::temp_directory_path() /
                 ("velkor-game-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(folder / "data");
        SetProgramBaseFolder(folder.string());
        SetShaveHost(&host);
        // A fixed state makes each test's random draws repeatable.
        SetRandomState(1);
        // Discards changes requested before the test began.
        changes.Take();
    }
    void TearDown() override {
        // Withdrawn before the host is destroyed. A derived fixture's game is destroyed later
        // still, so its destructor must not need the host.
        SetShaveHost(nullptr);
        SetProgramBaseFolder("");
        std::filesystem::remove_all(folder);
    }

    // Writes data/level<n>.txt: every row empty unless given.
    void WriteLevel(int n, const std::vector<std::pair<int, std::string>>& rows, int foam, int endurance, int target,
                    const std::string& name) {
        std::ofstream out(folder / "data" / ("level" + std::to_string(n) + ".txt"));
        for (int y = 0; y < kGridRows; ++y) {
            // Texts overwrite the row from column 0, so leading dots set the position; up to 80
            // characters leave its length unchanged.
            std::string row(80, '.');
            for (auto& [ry, text] : rows)
                if (ry == y) row.replace(0, text.size(), text);
            out << row << "\n";
        }
        // The order is part of the format: foam, endurance, target, then the name, after the grid.
        out << foam << "\n" << endurance << "\n" << target << "\n" << name << "\n";
    }

    FakeHost host;
    StateChanges changes;
    std::filesystem::path folder;
};
