/*
 * Runs the shaving play from customer to customer. StartLevel loads a level and raises the request
 * message, HandleInput turns mouse position and buttons into foam dabs or razor strokes on Level,
 * and Draw shows the outcome without changing it. A stroke passes through RazorStroke to ShaveCell
 * or Cut and ends in Shave, where a cell's hair and HairLeft fall together. The message flags
 * decide both which clicks count and what is drawn, while ClickArmed keeps one held press from
 * acting on the next screen too. Apart from Leave, the methods that use the host expect it to be
 * installed.
 */
#include "game/GSGame.h"

#include <cstdint>
#include <cstdlib>
#include <limits>

#include "events/CEventQueue.h"
#include "game/CTextTemplate.h"
#include "game/IShaveHost.h"
#include "input/KeyCodes.h"
#include "input/XBasicInput.h"
#include "sound/CSoundSystem.h"
#include "textmode/ITextScreen.h"

bool GSGame::ClickArmed = true;

namespace {

// Key codes asked of the input.

// Text colours.
constexpr uint8_t kBlack = 0, kRed = 4, kLightGrey = 7, kDarkGrey = 8, kYellow = 14, kWhite = 15;

// Screen regions.
constexpr int kStatusRow = 24;
constexpr int kSwitchColumns = 40;  // the tool switch: status row, columns 0-39
constexpr int kBoxLeft = 20, kBoxRight = 59, kBoxTop = 10, kBoxBottom = 14;

constexpr uint8_t kMediumShade = 177, kDarkShade = 178, kBranchLeft = 180, kFullBlock = 219, kUpperHalf = 223;

void ChangeToTitle() { GetGlobalQueue().SendEvent("App.ChangeState", "GSMenu"); }

struct Band {
    int from;  // lowest endurance percent of the band
    int factor, offset;
    const char* verdict;
};
// Credits = factor * e + offset; the same bands choose the verdict.
constexpr Band kBands[] = {
    {90, 10, -750, " is very pleased with your work."},
    {70, 8, -440, " is pleased with your work."},
    {50, 6, -200, " is ok with your work."},
    {30, 4, -60, " will probably not come again."},
    {15, 2, 0, " will not come again."},
    {-2147483647, 1, 10, " is close to sue you."},
};

// Returns the first band whose lower limit e reaches, so kBands must stay sorted from high to low:
// 75 misses 90 and stops at 70, giving 8 * 75 - 440 = 160 credits. The return after the loop
// covers the lowest int, which lies below the last band's limit.
const Band& BandFor(int e) {
    for (const Band& b : kBands)
        if (e >= b.from) return b;
    return kBands[std::size(kBands) - 1];
}

}  // namespace

GSGame::GSGame() {
    name = "GSGame";
    Cursor = {0, 0};
    LastCell = {0, 0};
}

CGameState* GSGame::Clone() const {
    GSGame* copy = new GSGame(*this);
    copy->name = "GSGame";
    copy->owner = nullptr;
    return copy;
}

void GSGame::Enter() {
    TotalCredits = 0;
    // StartLevel clears NoCustomers itself, so the flag can only be raised after the call.
    if (!StartLevel(1)) NoCustomers = true;
}

bool GSGame::StartLevel(int n) {
    ShowIntro = CustomerDone = AllServed = Fired = NoCustomers = false;
    Expression = 0;
    ExpressionTime = 0;
    Tool = kBrush;
    ButtonHeld = false;
    LastCell = {-1, -1};
    FirstRefused = 0;
    // A file whose content is refused is skipped (the level logs why); the list ends at the
    // first missing number, or at a file that cannot be opened (logged too).
    for (;; ++n) {
        // LevelNumber follows the search and ends on the file really loaded: asked for 2 with file
        // 2 refused, the game plays 3, FirstRefused is 2, and the next customer is looked for at
        // 4.
        LevelNumber = n;
        LevelRead result = Level.Read(n);
        if (result == LevelRead::kLoaded) break;
        if (result == LevelRead::kUnreadable && FirstRefused == 0) FirstRefused = n;
        // The limit is tested before the loop's ++n, which would overflow a signed int.
        if (result != LevelRead::kRefused || n == std::numeric_limits<int>::max()) return false;
        if (FirstRefused == 0) FirstRefused = n;
    }
    ShowIntro = true;
    return true;
}

void GSGame::Leave() {
    IShaveHost* host = ShaveHost();
    if (!host) return;
    for (int id : {host->FoamSound(), host->ShaveSound(), host->HurtSound()}) host->Sound().StopSound(id);
}

int GSGame::EndurancePercent() const {
    if (Level.MaxEndurance <= 0) return 0;
    return int(int64_t(Level.Endurance) * 100 / Level.MaxEndurance);
}

int GSGame::CreditsFor(int e) {
    const Band& b = BandFor(e);
    return b.factor * e + b.offset;
}

void GSGame::Update(float elapsed) {
    if (Expression != 0) {
        ExpressionTime -= elapsed;
        if (ExpressionTime <= 0) {
            Expression = 0;
            ExpressionTime = 0;
        }
    }
    if (ShaveHost()->Input().ReleasedKeyPressed(kKeyEscape)) ChangeToTitle();
}

// The foam sound is started with Loop and would go on after the brush is put away, so it is
// stopped here; the razor's sound is started with Play and is left alone.
void GSGame::SwitchTool() {
    if (Tool == kBrush) {
        ShaveHost()->Sound().StopSound(ShaveHost()->FoamSound());
        Tool = kRazor;
    } else {
        Tool = kBrush;
    }
}

void GSGame::HandleInput() {
    IShaveHost& host = *ShaveHost();
    XBasicInput& input = host.Input();
    CSoundSystem& sound = host.Sound();

    // 1. The message on screen takes a new click first.
    if (ShowIntro) {
        if (input.ReleasedKeyPressed(kKeyMouseButton1)) {
            ShowIntro = false;
            // Disarmed so that the press that closed the request cannot also dab foam; step 2 arms
            // it again once the button is up.
            ClickArmed = false;
            return;
        }
    } else if (Fired || AllServed || NoCustomers) {
        if (ClickArmed && input.ReleasedKeyPressed(kKeyMouseButton1)) {
            Fired = AllServed = NoCustomers = false;
            ClickArmed = false;
            ChangeToTitle();
            return;
        }
    } else if (CustomerDone) {
        if (ClickArmed && input.ReleasedKeyPressed(kKeyMouseButton1)) {
            ++LevelNumber;
            CustomerDone = false;
            ClickArmed = false;
            if (!StartLevel(LevelNumber)) AllServed = true;
        }
    }

    // 2. A press only acts after the button was seen up.
    if (!input.KeyPressed(kKeyMouseButton1))
        ClickArmed = true;
    else if (!ClickArmed)
        return;

    // 3.
    if (AllServed || CustomerDone || ShowIntro || NoCustomers) return;

    // 4. Mouse pixel to text cell (divisions truncate toward zero).
    Cursor.x = input.MouseX() / kCellWidth;
    Cursor.y = host.IsFullscreen() ? (input.MouseY() - kFullscreenOriginY) / kCellHeight : input.MouseY() / kCellHeight;

    // 5.
    if (input.ReleasedKeyPressed(kKeyMouseButton2)) SwitchTool();

    // 6.-8.
    ButtonHeld = (input.MouseButtons() & 1) != 0;
    if (!ButtonHeld) {
        sound.StopSound(host.FoamSound());
        // An x of -1 marks that no stroke is under way: the next press then counts as a change of
        // cell, and RazorStroke skips its speed test.
        LastCell = {-1, -1};
    } else if (!(Cursor == LastCell)) {
        if (CLevel::OnGrid(Cursor.x, Cursor.y)) {
            if (Tool == kBrush) {
                if (Level.FoamSupply > 0) {
                    if (!sound.IsSoundPlaying(host.FoamSound())) sound.Loop(host.FoamSound());
                    --Level.FoamSupply;
                    FoamAt(Cursor);
                } else {
                    sound.StopSound(host.FoamSound());
                }
                LastCell = Cursor;
            } else {
                // The first cell of a press makes no sound. LastCell must still hold the previous
                // cell here and in the stroke below.
                if (LastCell.x != -1 && !sound.IsSoundPlaying(host.ShaveSound())) sound.Play(host.ShaveSound(), 0);
                RazorStroke(LastCell, Cursor);
                // Testing for exactly 0 works because RazorStroke clamps Endurance there.
                if (Level.Endurance == 0) {
                    Fired = true;
                    ClickArmed = false;
                }
                LastCell = Cursor;
            }
        } else if (Cursor.y == kStatusRow && Cursor.x >= 0 && Cursor.x < kSwitchColumns) {
            // Remembering the cell first makes a press held still on the switch count once instead
            // of toggling at every step.
            LastCell = Cursor;
            SwitchTool();
        }
    }

    // 9. Down to the target: the customer pays by the patience left.
    if (Level.HairTotal > 0 && Level.HairLeft * 100 / Level.HairTotal <= Level.TargetPercent && !CustomerDone) {
        // The hair percentage is truncated, so 52 of 500 counts as 10 and meets a target of 10.
        // CustomerDone makes step 3 return from the next call on, so the credits are added once
        // per customer.
        int e = EndurancePercent();
        ClickArmed = false;
        CustomerDone = true;
        Credits = CreditsFor(e);
        TotalCredits += Credits;
    }
}

void GSGame::FoamAt(CellPos at) {
    // 10 on the 3 × 3 square, 5 on the twelve cells around it, row by row.
    for (int dy = -2; dy <= 2; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) {
            bool corner = (dx == -2 || dx == 2) && (dy == -2 || dy == 2);
            // Dropping the four corners of the 5 by 5 square leaves 9 inner and 12 outer cells, so
            // one dab asks for 9 * 10 + 12 * 5 = 150 foam in all.
            if (corner) continue;
            bool inner = dx >= -1 && dx <= 1 && dy >= -1 && dy <= 1;
            Level.AddFoam(at.x + dx, at.y + dy, inner ? 10 : 5);
        }
    }
}

void GSGame::Hurt() {
    IShaveHost& host = *ShaveHost();
    if (!host.Sound().IsSoundPlaying(host.HurtSound())) host.Sound().Play(host.HurtSound(), 0);
    Expression = 2;
    ExpressionTime = 1.0f;
}

// Works on the four cells to the right of from, where the blade was, not of to. From (10, 5) to
// (13, 5) is 3 columns, over the limit of 2, so cells 11 to 14 of row 5 are cut with damage 30; a
// move to (12, 6) is still a normal stroke.
void GSGame::RazorStroke(CellPos from, CellPos to) {
    if (from.x != -1 && (std::abs(from.x - to.x) > 2 || std::abs(from.y - to.y) > 1)) {
        // Too fast: the blade skips and cuts all four cells.
        Hurt();
        Level.Endurance -= 5 + NextRandom() % 4;
        if (Level.Endurance < 0) Level.Endurance = 0;
        for (int i = 1; i <= 4; ++i) Cut(from.x + i, from.y, 30);
        return;
    }
    int cuts = 0;
    for (int i = 1; i <= 4; ++i) {
        int amount = 25 + NextRandom() % 15;
        if (ShaveCell(from.x + i, from.y, amount)) ++cuts;
    }
    // A single cut cell costs no endurance; two or more hurt the customer once, however many there
    // are.
    if (cuts >= 2) {
        Hurt();
        Level.Endurance -= 1 + NextRandom() % 3;
        if (Level.Endurance < 0) Level.Endurance = 0;
    }
}

bool GSGame::ShaveCell(int x, int y, int amount) {
    if (!CLevel::OnGrid(x, y) || Level.Cell(x, y).Skin == 0) return false;
    bool cut = false;
    // Foam is read before it is wiped below. Exactly 10 is still too little: such a cell is cut
    // and then also shaved by amount, so it can lose hair twice.
    if (Level.Cell(x, y).Foam <= 10) {
        Cut(x, y, 3 + NextRandom() % 2);
        cut = true;
    }
    Level.Cell(x, y).Foam = 0;
    Shave(x, y, amount);
    return cut;
}

// Takes hair as well as Condition but leaves Endurance to RazorStroke, which charges for the
// stroke as a whole. Cells with Skin 0 are left untouched.
void GSGame::Cut(int x, int y, int damage) {
    if (!CLevel::OnGrid(x, y) || Level.Cell(x, y).Skin == 0) return;
    Level.Cell(x, y).Foam = 0;
    Shave(x, y, 28 + NextRandom() % 10);
    LevelCell& cell = Level.Cell(x, y);
    cell.Condition -= damage;
    if (cell.Condition < 0) cell.Condition = 0;
}

// Keeps HairLeft in step with the cells by taking off only the hair that is there: amount 33 on a
// cell with 20 lowers both by 20. The amount must not be negative, or hair would grow.
void GSGame::Shave(int x, int y, int amount) {
    if (!CLevel::OnGrid(x, y)) return;
    LevelCell& cell = Level.Cell(x, y);
    if (amount > cell.Hair) {
        Level.HairLeft -= cell.Hair;
        cell.Hair = 0;
    } else {
        cell.Hair -= amount;
        Level.HairLeft -= amount;
    }
}

// ---- Drawing -----------------------------------------------------------------------------

void GSGame::Render(CGfxPage* page) { Draw(ShaveHost()->Screen()); }

void GSGame::Draw(ITextScreen& screen) const {
    Level.Draw(screen);
    const std::string& name = Level.CustomerName;
    if (ShowIntro) {
        // In the template "%1%" is the number and the "%%" after it a percent sign, so a target of
        // 10 reads "10%".
        DrawMessageBox(screen, name + " wants you to", "shave the armpit down to",
                       CTextTemplate("%1%%%").AddArgument(Level.TargetPercent).Format());
    } else if (Fired) {
        DrawMessageBox(screen, name + " jumped up and left!", "You're fired!", "Better luck next time.");
    } else if (AllServed) {
        DrawMessageBox(screen, "Awesome!", "You served all customers and",
                       CTextTemplate("earned %1% credits!").AddArgument(TotalCredits).Format());
    } else if (NoCustomers && FirstRefused != 0) {
        DrawMessageBox(screen, "No customer can be played:",
                       CTextTemplate("data/level%1%.txt is broken.").AddArgument(FirstRefused).Format(),
                       "The log says why; click for the title.");
    } else if (NoCustomers) {
        DrawMessageBox(screen, "No customer file was found.", "Is data/level1.txt there?",
                       "Click to return to the title.");
    } else if (CustomerDone) {
        // Endurance does not change while CustomerDone blocks play, so the verdict comes from the
        // same band as the stored Credits.
        DrawMessageBox(screen, "Well done!", name + BandFor(EndurancePercent()).verdict,
                       CTextTemplate("You earn %1% credits.").AddArgument(Credits).Format());
    } else {
        DrawTool(screen);
    }
    DrawStatusLine(screen);
}

void GSGame::DrawMessageBox(ITextScreen& screen, const std::string& line1, const std::string& line2,
                            const std::string& line3) const {
    for (int y = kBoxTop; y <= kBoxBottom; ++y)
        for (int x = kBoxLeft; x <= kBoxRight; ++x) screen.PutChar(x, y, kFullBlock, kLightGrey, kBlack);
    const std::string* lines[] = {&line1, &line2, &line3};
    for (int i = 0; i < 3; ++i) {
        // A line wider than the screen (a very long name) is cut to fit.
        std::string text = lines[i]->substr(0, kScreenColumns);
        screen.PutString((kScreenColumns - int(text.size())) / 2, kBoxTop + 1 + i, text, kBlack, kLightGrey);
    }
}

void GSGame::DrawTool(ITextScreen& screen) const {
    const int x = Cursor.x, y = Cursor.y;
    // The 3 by 3 core and its border show the cells FoamAt fills with 10 and 5; the twelfth border
    // cell, at (x + 1, y + 2), is taken by the handle.
    if (Tool == kBrush) {
        for (int dx = -1; dx <= 1; ++dx) screen.PutChar(x + dx, y - 2, kMediumShade, kWhite, kDarkGrey);
        for (int dy = -1; dy <= 1; ++dy) {
            screen.PutChar(x - 2, y + dy, kMediumShade, kWhite, kDarkGrey);
            for (int dx = -1; dx <= 1; ++dx) screen.PutChar(x + dx, y + dy, kDarkShade, kWhite, kDarkGrey);
            screen.PutChar(x + 2, y + dy, kMediumShade, kWhite, kDarkGrey);
        }
        screen.PutChar(x - 1, y + 2, kMediumShade, kWhite, kDarkGrey);
        screen.PutChar(x, y + 2, kMediumShade, kWhite, kDarkGrey);
        for (int dy = 2; dy <= 4; ++dy)
            for (int dx = 1; dx <= 3; ++dx) screen.PutChar(x + dx, y + dy, kMediumShade, kYellow, kRed);
        return;
    }
    uint8_t blade = ButtonHeld ? kDarkGrey : kLightGrey;
    screen.PutChar(x, y, kUpperHalf, blade, kBlack);
    // These are the four cells RazorStroke works on when the pressed razor next moves away from
    // this position.
    for (int dx = 1; dx <= 4; ++dx) screen.PutChar(x + dx, y, kFullBlock, blade, kBlack);
    screen.PutChar(x + 5, y, kUpperHalf, blade, kBlack);
    // The handle hangs down while the razor rests and lies flat while it is pressed.
    static const CellPos kUp[4] = {{6, 0}, {7, 1}, {8, 2}, {9, 3}};
    static const CellPos kHeld[4] = {{6, 0}, {7, 0}, {8, 1}, {9, 1}};
    for (const CellPos& p : ButtonHeld ? kHeld : kUp) screen.PutChar(x + p.x, y + p.y, kMediumShade, kRed, kYellow);
}

void GSGame::DrawStatusLine(ITextScreen& screen) const {
    for (int x = 0; x < kScreenColumns; ++x) screen.PutChar(x, kStatusRow, kFullBlock, kDarkGrey, kBlack);
    if (!AnyMessage()) {
        bool over = Cursor.y == kStatusRow && Cursor.x >= 0 && Cursor.x < kSwitchColumns;
        screen.PutString(1, kStatusRow, Tool == kBrush ? "Switch to Razor" : "Switch to Shaving Brush",
                         over ? kDarkGrey : kBlack, over ? kBlack : kDarkGrey);
    }
    if (Level.HairTotal <= 0) return;  // no customer loaded: nothing to count
    // The value is padded with spaces to width 4: 42 gives "Foam:   42", ten characters in columns
    // 30 to 39, so the text keeps its place as the number shrinks.
    screen.PutString(30, kStatusRow, CTextTemplate("Foam: % 1:4%").AddArgument(Level.FoamSupply).Format(), kBlack,
                     kDarkGrey);
    screen.PutString(41, kStatusRow, CTextTemplate("Endurance: % 1:4%").AddArgument(Level.Endurance).Format(), kBlack,
                     kDarkGrey);
    screen.PutString(57, kStatusRow,
                     CTextTemplate("Hair: % 1:3%%%").AddArgument(Level.HairLeft * 100 / Level.HairTotal).Format(),
                     kBlack, kDarkGrey);
    if (Expression == 0) {
        screen.PutString(75, kStatusRow, "o.o", kBlack, kDarkGrey);
    } else if (Expression == 2) {
        screen.PutChar(74, kStatusRow, kBranchLeft, kBlack, kDarkGrey);
        screen.PutString(75, kStatusRow, "x.x", kBlack, kDarkGrey);
        screen.PutChar(78, kStatusRow, kBranchLeft, kBlack, kDarkGrey);
    }
}
