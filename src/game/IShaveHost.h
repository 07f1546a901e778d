// What the game's states need from the application: input, sound and its three sound ids,
// the display mode, the text screen and quitting. CShaveApp is the one host; tests install
// a small fake so the play rules run without a window.
#pragma once

class XBasicInput;
class CSoundSystem;
class ITextScreen;

class IShaveHost {
public:
    virtual ~IShaveHost() = default;
    virtual XBasicInput& Input() = 0;
    virtual CSoundSystem& Sound() = 0;
    virtual int ShaveSound() const = 0;
    virtual int FoamSound() const = 0;
    virtual int HurtSound() const = 0;
    // The application's full-screen flag: the text screen then starts 90 pixels down.
    virtual bool IsFullscreen() const = 0;
    virtual ITextScreen& Screen() = 0;
    virtual void RequestQuit() = 0;
};

// The host of this process (the application object); null before it exists.
IShaveHost* ShaveHost();
// Installs the host; the application does it when constructed, tests with their fake.
void SetShaveHost(IShaveHost* host);
