#include "gui/CGuiService.h"

#include "graphics/CGfxPage.h"

CGuiService::CGuiService(IEnvironment* environment) : registry(environment) {
    if (registry) registry->SetService(kServiceName, ServicePart());
}

CGuiService::~CGuiService() {
    // Components go while the page bindings still exist; then the registry forgets us.
    DestroyChildren(false);
    Cleanup();
    if (registry && registry->GetService(kServiceName) == ServicePart()) registry->RemoveService(kServiceName);
}

void CGuiService::SetClip(int x, int y, int w, int h) {
    if (!page) return;
    // Cut to the page first: the page clamps a rectangle lying off its edge onto the edge,
    // which would let an off-page component paint the border row or column.
    GuiRect r = GuiRect{x, y, x + w, y + h}.Intersect({0, 0, page->GetWidth(), page->GetHeight()});
    clippedAway = w <= 0 || h <= 0 || r.IsEmpty();
    if (clippedAway) return;
    page->SetClipRect(r.x1, r.y1, r.x2 - 1, r.y2 - 1);
}

void CGuiService::SetOrigin(int x, int y) {
    if (page) page->SetOrigin(x, y);
}

void CGuiService::SaveClip() {
    if (!page) {
        PushClip(0, 0, 0, 0, 0, 0);  // keeps the stacks balanced for the PopClip that follows
        return;
    }
    PushClip(page->GetClipLeft(), page->GetClipTop(), page->GetClipRight() - page->GetClipLeft() + 1,
             page->GetClipBottom() - page->GetClipTop() + 1, page->GetOriginX(), page->GetOriginY());
}

void CGuiService::Render(CGfxPage* newPage) {
    page = newPage;
    if (!page) return;
    Resize(page->GetWidth(), page->GetHeight());
    Draw();
}

CGuiService& GetGuiService() {
    static CGuiService service(&GetEnvironment());
    return service;
}
