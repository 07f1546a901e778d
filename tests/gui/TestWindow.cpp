#include "TestWindow.h"

namespace {

void Record(Journal& journal, const std::string& what, CWindowFrame& frame) {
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

void CTestWindow::PaintFrame(CWindowFrame& frame) {
    Record(journal, "frame " + name, frame);
}

void CTestWindow::Paint(CWindowFrame& frame) {
    Record(journal, "paint " + name, frame);
}
