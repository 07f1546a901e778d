// The one concrete window frame: draws the component tree on a drawing page and is
// registered as the service "GUI". The game updates and renders it every frame after its
// states; with an empty tree it changes no pixel.
#pragma once

#include <array>

#include "graphics/CContextDescriptor.h"
#include "gui/CWindowFrame.h"

class CGfxPage;

class CGuiService : public CWindowFrame {
public:
    static constexpr int kDescriptorCount = 17;
    static constexpr const char* kServiceName = "GUI";

    // Registers the service part as "GUI" in `environment` when one is given; the registry's
    // attach call hooks the frame to "Input".
    explicit CGuiService(IEnvironment* environment = nullptr);
    ~CGuiService() override;

    // The page's clip rectangle is inclusive; a rectangle without size, or entirely off the
    // page, marks the frame clipped away.
    void SetClip(int x, int y, int w, int h) override;
    void SetOrigin(int x, int y) override;
    void SaveClip() override;

    // One frame: binds the page, takes its size as the frame's extent (the size message goes to
    // every descendant) and draws the tree.
    void Render(CGfxPage* page);
    void SetPage(CGfxPage* newPage) { page = newPage; }
    CGfxPage* Page() const { return page; }
    // Surfaces for components to draw through; unused by the framework itself.
    CContextDescriptor& Descriptor(int index) { return descriptors[index]; }

private:
    CGfxPage* page = nullptr;  // not owned; none until the first frame
    IEnvironment* registry = nullptr;
    std::array<CContextDescriptor, kDescriptorCount> descriptors;
};

// The process-wide GUI service, created and registered as "GUI" (in GetEnvironment()) on
// first use, destroyed at program exit.
CGuiService& GetGuiService();
