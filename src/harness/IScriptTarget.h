// What the script runner and the recorder need of the application they drive: its window, the
// page it draws and the font it draws with (to read the screen back), its frame count and its
// random state. The game's application implements it, and so may any program on the framework;
// the harness knows no game.
#pragma once

#include <cstdint>

#include "platform/WindowSystem.h"

class CGfxPage;
class CImage;

class IScriptTarget {
public:
    virtual ~IScriptTarget() = default;
    // 0 while the window does not exist yet.
    virtual plat::HWND GetWindow() const = 0;
    // In full screen the text screen starts kFullscreenOriginY pixels down the page.
    virtual bool IsFullscreen() const = 0;
    // The page the frames are drawn on; null before there is one.
    virtual CGfxPage* GetPage() = 0;
    // The font sheet the text screen is drawn with.
    virtual const CImage& FontImage() const = 0;
    // Frames composed so far.
    virtual uint64_t FramesDrawn() const = 0;
    // The random generator's state (a recording starts with it, a replay sets it).
    virtual uint32_t RandomState() const = 0;
    // Ends the main loop (the script's quit when there is no window to close).
    virtual void RequestQuit() = 0;
    // False for a program that draws no text cells: a recording then ends with checks of the
    // last page's pixels instead of its text rows.
    virtual bool DrawsTextCells() const { return true; }
};
