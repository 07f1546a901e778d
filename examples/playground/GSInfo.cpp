/*
 * Reads its parameters on entry, paints a flat page with one line of text, and on a key or click
 * sends the event that changes back to GSPlay. The ship's place passes through as text, unparsed.
 */
#include "GSInfo.h"

#include <cstdlib>

#include "CPlaygroundApp.h"
#include "events/CEventQueue.h"
#include "graphics/CGfxPage.h"
#include "graphics/CImage.h"
#include "graphics/CImageFont.h"
#include "input/KeyCodes.h"

void GSInfo::Enter() {
    auto found = params.find("colour");
    // The text is hex, so "806020" becomes 0x806020; the mask drops bits above the low 24, and a
    // missing colour means black.
    colour = found != params.end() ? uint32_t(std::strtoul(found->second.c_str(), nullptr, 16)) & 0xFFFFFF : 0;
    auto x = params.find("x");
    shipX = x != params.end() ? x->second : "";
}

void GSInfo::Render(CGfxPage* page) {
    page->FillRect(0, 0, page->GetWidth() - 1, page->GetHeight() - 1, page->ColourToPixel(colour));
    if (CImageFont* font = static_cast<CPlaygroundApp&>(*owner).Font())
        font->PrintText(page, 20, 20, "GSInfo: Escape, Enter or a click goes back", PUT_TRANSPARENT, nullptr);
}

void GSInfo::HandleInput() {
    CDXInput& input = static_cast<CPlaygroundApp&>(*owner).Input();
    if (input.ReleasedKeyPressed(kKeyEscape) || input.ReleasedKeyPressed(kKeyEnter) ||
        input.ReleasedKeyPressed(kKeyMouseButton1))
        GetGlobalQueue().SendEvent("App.ChangeState", shipX.empty() ? "GSPlay" : "GSPlay(x=" + shipX + ")");
}
