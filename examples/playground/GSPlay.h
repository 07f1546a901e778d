// The playground's field: the ship drifts and bounces between the edges (the actions "left"
// and "right" turn it), a glow follows it, and two windows sit on top: "Sound" (a button that
// stops and starts the looping sound, a slider for its frequency) and "Info" (the bounces, a
// button to the info state). I opens the info state as well, Escape quits.
// Parameter: x, where the ship starts.
#pragma once

#include "app/CGameState.h"

class CPlaygroundApp;

class GSPlay : public CGameState {
public:
    // Pixels a fixed step (the playground's steps are 10 ms: 200 pixels a second).
    static constexpr int kShipSpeed = 2;
    static constexpr int kMinFrequency = 11025, kMaxFrequency = 44100, kFrequencyStep = 1000;

    CGameState* Clone() const override { return new GSPlay(); }
    void Enter() override;
    void Leave() override;
    void Render(CGfxPage* page) override;
    void Update(float elapsed) override;
    void HandleInput() override;
    bool OnGuiEvent(const GuiNotification& event) override;

private:
    CPlaygroundApp& App() const;
    // The pan of the looping sound from the ship's place: -kPanRange at the left edge,
    // kPanRange at the right. The pan is the far side's attenuation in decibels.
    static constexpr int kPanRange = 12;
    int Pan() const;
    void StartLoop();
    // Changes to GSInfo, which brings the ship back to where it is.
    void OpenInfo();
    // The component of the tree with that id, null once its window was closed (the tree
    // deletes what is closed, so the state keeps no pointers into it).
    template <class T>
    static T* Find(int id);

    int shipX = 0, shipY = 0;
    int direction = 1;  // 1 right, -1 left
    int pageWidth = 640;
    int frequency = 22050;
    bool looping = false;
    int channel = -1;  // the sound channel of the loop
};
