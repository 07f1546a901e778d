// The playing state: customers one after another, brush and razor, foam, cuts, patience and
// credits. HandleInput runs once per fixed step; Render draws the play screen.
#pragma once

#include <string>

#include "app/CGameState.h"
#include "game/CLevel.h"

class ITextScreen;

struct CellPos {
    int x = 0, y = 0;
    bool operator==(const CellPos&) const = default;
};

class GSGame : public CGameState {
public:
    enum ToolKind { kBrush = 0, kRazor = 1 };

    GSGame();
    CGameState* Clone() const override;
    void Enter() override;
    void Render(CGfxPage* page) override;
    void Update(float elapsed) override;
    void HandleInput() override;
    // Stops every sound the state started: nothing of the game plays on after it.
    void Leave() override;

    // Loads customer n, or the next one after files that are refused (logged), and shows the
    // request; false at the first number with no file.
    bool StartLevel(int n);
    void Shave(int x, int y, int amount);
    void Cut(int x, int y, int damage);
    // Whether the cell was cut for lack of foam.
    bool ShaveCell(int x, int y, int amount);
    void RazorStroke(CellPos from, CellPos to);
    // The play screen on any text screen (Render uses the application's).
    void Draw(ITextScreen& screen) const;

    // Credits for the remaining endurance in percent.
    static int CreditsFor(int endurancePercent);
    // Endurance × 100 / MaxEndurance, without overflow for any endurance; 0 without a customer.
    int EndurancePercent() const;

    int Tool = kBrush;
    int Expression = 0;  // 0 calm, 2 hurt
    float ExpressionTime = 0;
    CLevel Level;
    int LevelNumber = 0;
    int TotalCredits = 0;
    CellPos Cursor;
    CellPos LastCell;
    bool ButtonHeld = false;
    bool ShowIntro = false;
    bool CustomerDone = false;
    bool AllServed = false;
    bool Fired = false;
    // Level 1 itself could not be loaded: a message says so and a click leads back to the title.
    bool NoCustomers = false;
    // The number of the first file StartLevel refused since it was last called; 0 when none.
    int FirstRefused = 0;
    int Credits = 0;

    // The left button was seen up since the last message was dismissed or the last customer
    // finished, so one long press cannot act twice. Shared by every playing state.
    static bool ClickArmed;

private:
    void SwitchTool();
    void FoamAt(CellPos at);
    void Hurt();
    void DrawMessageBox(ITextScreen& screen, const std::string& line1, const std::string& line2,
                        const std::string& line3) const;
    void DrawTool(ITextScreen& screen) const;
    void DrawStatusLine(ITextScreen& screen) const;
    bool AnyMessage() const { return ShowIntro || Fired || AllServed || CustomerDone || NoCustomers; }
};
