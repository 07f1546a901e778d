/*
 * Both paint methods journal the call first and then fill a rectangle if the frame is a
 * CGuiService with a page, so under any other frame the journal entry is their whole effect.
 */
#include "TestWindow.h"

#include "graphics/CGfxPage.h"
#include "gui/CGuiService.h"

namespace {

void Record(Journal& journal, const std::string& what, CWindowFrame& frame) {
    // Clip and origin exist as fields on the recording frame alone; for any other frame the cast
    // gives null and the bare text is logged.
    if (auto* rec = dynamic_cast<CRecordingFrame*>(&frame)) {
        const GuiRect& c = rec->clip;
        journal.events.push_back(what + " clip " + std::to_string(c.x1) + "," + std::to_string(c.y1) + "," +
                                 std::to_string(c.x2) + "," + std::to_string(c.y2) + " origin " +
                                 std::to_string(rec->origin.x) + "," + std::to_string(rec->origin.y));
    } else {
        journal.events.push_back(what);
    }
}

}  // namespace

// On a page both paints fill their area relative to the origin the frame set; the page's
// clip rectangle does the clipping.
void CTestWindow::PaintFrame(CWindowFrame& frame) {
    Record(journal, "frame " + name, frame);
    if (auto* gui = dynamic_cast<CGuiService*>(&frame); gui && gui->Page()) {
        CGfxPage& page = *gui->Page();
        page.FillRect(0, 0, Width() - 1, Height() - 1, page.ColourToPixel(borderColour));
    }
}

void CTestWindow::Paint(CWindowFrame& frame) {
    Record(journal, "paint " + name, frame);
    if (auto* gui = dynamic_cast<CGuiService*>(&frame); gui && gui->Page()) {
        CGfxPage& page = *gui->Page();
        // The border comes off twice: a window 20 wide with border 2 has a client width of 16, so
        // the far x passed is 15.
        GuiRect client = ClientRect();
        page.FillRect(0, 0, client.Width() - 1, client.Height() - 1, page.ColourToPixel(colour));
    }
}
