// The info state: fills the page with the colour it was given and waits for Escape, Enter
// or a click, then changes back to GSPlay with the ship where it was.
// Parameters: colour (RRGGBB in hex), x (passed back to GSPlay).
#pragma once

#include <cstdint>
#include <string>

#include "app/CGameState.h"

class GSInfo : public CGameState {
public:
    CGameState* Clone() const override { return new GSInfo(); }
    void Enter() override;
    void Render(CGfxPage* page) override;
    void HandleInput() override;

private:
    uint32_t colour = 0;
    std::string shipX;
};
