/*
 * Draws the title screen from fixed tables and polls two keys. It keeps no data of its own, so
 * Render can repaint everything on each call and Clone need only build a fresh object. Play is
 * asked for through an event on the global queue, quitting directly through the host, which must
 * be installed before Render or Update runs.
 */
#include "game/GSMenu.h"

#include "events/CEventQueue.h"
#include "game/IShaveHost.h"
#include "input/KeyCodes.h"
#include "input/XBasicInput.h"
#include "textmode/ITextScreen.h"

namespace {

// "TRN6" in block letters: five rows of 27 columns.
constexpr const char* kBanner[5] = {
    "XXXXXX XXXXX  X    X  XXXX ", "  XX   X    X XX   X X     ", "  XX   XXXXX  X X  X XXXXX ",
    "  XX   X   X  X  X X X    X", "  XX   X    X X   XX  XXXX ",
};
constexpr uint8_t kBannerColours[5] = {9, 1, 2, 10, 11};

constexpr const char* kAuthorLine = "A text-mode barber game by the Velkor crew";

struct Line {
    int row;
    const char* text;
    uint8_t fg;
    bool centred;
};
constexpr Line kLines[] = {
    {12, "Written for the Brakel TRN 3h #6 2007", 7, true},
    {14, "You are a specialist in armpit shaving. Shave your customers arm pits but", 8, false},
    {15, "be careful to use enough foam and do not cut them. Keep a steady hand", 8, false},
    {16, "and watch their expressions to get a high tip.", 8, false},
    {18, "Use the mouse to position the brush or razor and push the left button", 8, false},
    {19, "to use them. To switch either press the right button or on the switch", 8, false},
    {20, "in the bottom left corner.", 8, false},
    {23, "P Play    Escape Quit", 7, true},
};

constexpr int kCentre = 40;
// The longest left-aligned line has 73 characters, so from column 6 it ends at 78, one short of
// the last column.
constexpr int kTextColumn = 6;

}  // namespace

CGameState* GSMenu::Clone() const {
    GSMenu* copy = new GSMenu();
    copy->name = "GSMenu";
    return copy;
}

void GSMenu::Render(CGfxPage* page) { Draw(ShaveHost()->Screen()); }

void GSMenu::Draw(ITextScreen& screen) const {
    screen.PutStringCentered(kCentre, 2, kAuthorLine, 7, 0);
    // The rows are padded with spaces to the same 27 characters so that centring starts each at
    // column 40 - 13 = 27 and the letters line up.
    for (int i = 0; i < 5; ++i) screen.PutStringCentered(kCentre, 4 + i, kBanner[i], kBannerColours[i], 0);
    for (const Line& line : kLines) {
        if (line.centred)
            screen.PutStringCentered(kCentre, line.row, line.text, line.fg, 0);
        else
            screen.PutString(kTextColumn, line.row, line.text, line.fg, 0);
    }
}

void GSMenu::Update(float elapsed) {
    IShaveHost& host = *ShaveHost();
    if (host.Input().ReleasedKeyPressed(kKeyEscape)) host.RequestQuit();
    if (host.Input().ReleasedKeyPressed(kKeyP)) GetGlobalQueue().SendEvent("App.ChangeState", "GSGame");
}
