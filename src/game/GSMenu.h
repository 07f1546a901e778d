// The title screen: the banner, the story, and the keys P (play) and Escape (quit).
#pragma once

#include "app/CGameState.h"

class ITextScreen;

class GSMenu : public CGameState {
public:
    CGameState* Clone() const override;
    void Render(CGfxPage* page) override;
    void Update(float elapsed) override;
    // The title screen on any text screen (Render uses the application's).
    void Draw(ITextScreen& screen) const;
};
