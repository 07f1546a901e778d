/*
 * Runs the moving ship, its panned sound loop and the two windows that control and report on them.
 * Enter places the ship, builds the component tree and starts the loop; Leave takes both down
 * again. HandleInput moves the ship, Update refreshes the labels and OnGuiEvent answers the
 * buttons and the slider. They share shipX, frequency and looping, and look components up by id
 * whenever they need one. State changes, bounces and shutdown go out as events on the global
 * queue.
 */
#include "GSPlay.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "CButton.h"
#include "CLabel.h"
#include "CPanel.h"
#include "CPlaygroundApp.h"
#include "CSlider.h"
#include "PlaygroundIds.h"
#include "events/CEventQueue.h"
#include "graphics/CGfxPage.h"
#include "gui/CGuiService.h"
#include "input/KeyCodes.h"
#include "sound/CSoundSystem.h"

namespace {
constexpr int kShipTop = 300;
constexpr int kGlowMargin = 4;
constexpr int kStartX = 100;
constexpr int kLoopVolume = 100;  // percent
}  // namespace

// The cast is unchecked, so this state must be owned by a CPlaygroundApp.
CPlaygroundApp& GSPlay::App() const { return static_cast<CPlaygroundApp&>(*owner); }

namespace {
// Depth first: a child is tested before its own descendants, and the first match wins, so ids
// should be unique across both windows. The parent itself is not tested.
CComponent* FindIn(CComponent& parent, int id) {
    for (CComponent* child : parent.Children()) {
        if (child->Id() == id) return child;
        if (CComponent* found = FindIn(*child, id)) return found;
    }
    return nullptr;
}
}  // namespace

template <class T>
T* GSPlay::Find(int id) {
    // The cast also gives null when the id belongs to a component of another type, so callers test
    // the result.
    return dynamic_cast<T*>(FindIn(GetGuiService(), id));
}

void GSPlay::Enter() {
    CPlaygroundApp& app = App();
    auto found = params.find("x");
    if (CGfxPage* page = app.GetPage()) pageWidth = page->GetWidth();
    // A place off the field (or no number) is kept inside it.
    shipX = found != params.end() ? std::atoi(found->second.c_str()) : kStartX;
    // Needs pageWidth from above. The inner max keeps the upper bound from going below 0 when the
    // ship is wider than the page, as std::clamp requires ordered bounds.
    shipX = std::clamp(shipX, 0, std::max(0, pageWidth - app.Ship().GetWidth()));
    shipY = kShipTop;
    CImageFont* font = app.Font();

    // Two windows, each with its components at client coordinates.
    CGuiService& gui = GetGuiService();
    auto* sound = new CPanel(kIdSoundPanel, "Sound", font);
    sound->SetRect(20, 20, 220, 100);
    gui.AddChild(sound);
    auto* loopButton = new CButton(kIdLoopButton, "Stop loop", font);
    loopButton->SetRect(10, 8, 100, 22);
    sound->AddChild(loopButton);
    auto* slider = new CSlider(kIdFrequencySlider, kMinFrequency, kMaxFrequency, kFrequencyStep, frequency);
    slider->SetRect(10, 40, 196, 14);
    sound->AddChild(slider);
    auto* frequencyLabel = new CLabel("", font);
    frequencyLabel->SetId(kIdFrequencyLabel);
    frequencyLabel->SetRect(10, 60, 196, 16);
    sound->AddChild(frequencyLabel);

    auto* info = new CPanel(kIdInfoPanel, "Info", font);
    info->SetRect(300, 20, 200, 80);
    gui.AddChild(info);
    auto* bouncesLabel = new CLabel("", font);
    bouncesLabel->SetId(kIdBouncesLabel);
    bouncesLabel->SetRect(10, 8, 180, 16);
    info->AddChild(bouncesLabel);
    auto* infoButton = new CButton(kIdInfoButton, "Info screen", font);
    infoButton->SetRect(10, 32, 100, 22);
    info->AddChild(infoButton);

    // Comes last because it looks up the loop button to set its text, and takes its pan from shipX
    // and pageWidth.
    StartLoop();
}

void GSPlay::Leave() {
    // The windows belong to this state; they go with it.
    GetGuiService().DestroyChildren(false);
    if (App().LoopSound()) GetSoundSystem().StopSound(App().LoopSound());
}

void GSPlay::StartLoop() {
    // On a channel of its own: StopSound and SetSoundFrequency act on the channels that play
    // a sound (not on the sound's own buffer), and the channel takes the pan as the ship moves.
    CSoundSystem& sound = GetSoundSystem();
    int id = App().LoopSound();
    channel = id ? sound.FindFreeChannel() : -1;
    // Without a sound or a free channel, channel is -1 and PlayChannel is skipped; looping then
    // stays false and the button offers "Start loop".
    looping = channel >= 0 && sound.PlayChannel(id, channel, 0, kLoopVolume, Pan(), frequency, true);
    if (auto* button = Find<CButton>(kIdLoopButton)) button->SetText(looping ? "Stop loop" : "Start loop");
}

int GSPlay::Pan() const {
    int travel = pageWidth - App().Ship().GetWidth();
    // With a travel of 600, shipX 0 gives -12, 150 gives 150 * 24 / 600 - 12 = -6, and 600 gives
    // 12. No travel means a centred pan and avoids dividing by zero.
    return travel > 0 ? (shipX * 2 * kPanRange / travel) - kPanRange : 0;
}

void GSPlay::OpenInfo() {
    // The names colour and x must match the ones GSInfo looks up; it sends x back, and Enter reads
    // it again.
    GetGlobalQueue().SendEvent("App.ChangeState", "GSInfo(colour=806020, x=" + std::to_string(shipX) + ")");
}

void GSPlay::HandleInput() {
    CDXInput& input = App().Input();
    // The direction persists, so the ship keeps moving with no key active; when both actions are
    // active, right wins.
    if (input.ActionActive(kActionLeft, true)) direction = -1;
    if (input.ActionActive(kActionRight, true)) direction = 1;
    shipX += direction * kShipSpeed;
    int right = pageWidth - App().Ship().GetWidth();
    if (shipX <= 0 || shipX >= right) {
        // Snapping to the edge before turning means the next step leaves it, 0 to 2, without a
        // second bounce. If left is active again there, the ship reaches -2 and bounces once more.
        shipX = shipX <= 0 ? 0 : right;
        direction = -direction;
        // The application hears of it through the event queue and counts it.
        GetGlobalQueue().SendEvent(kBounceEvent);
    }
    if (looping) GetSoundSystem().SetChannelPan(channel, Pan());
    if (input.ReleasedKeyPressed(kKeyI)) OpenInfo();
    if (input.ReleasedKeyPressed(kKeyEscape)) GetGlobalQueue().SendEvent("App.ShutDown");
}

void GSPlay::Update(float elapsed) {
    if (auto* label = Find<CLabel>(kIdBouncesLabel)) label->SetText("Bounces: " + std::to_string(App().Bounces()));
    if (auto* label = Find<CLabel>(kIdFrequencyLabel))
        label->SetText("Frequency: " + std::to_string(frequency) + " Hz");
}

bool GSPlay::OnGuiEvent(const GuiNotification& event) {
    CSoundSystem& sound = GetSoundSystem();
    if (event.id == kIdLoopButton && event.code == kNotifyClicked) {
        if (looping) {
            sound.StopSound(App().LoopSound());
            looping = false;
            if (auto* button = Find<CButton>(kIdLoopButton)) button->SetText("Start loop");
        } else {
            StartLoop();
        }
        return true;
    }
    if (event.id == kIdFrequencySlider && event.code == kNotifyValueChanged) {
        // Stored even while the loop is stopped, so the next StartLoop uses it and Update shows
        // it.
        frequency = int(event.p1);
        if (looping) sound.SetSoundFrequency(App().LoopSound(), frequency);
        return true;
    }
    if (event.id == kIdInfoButton && event.code == kNotifyClicked) {
        OpenInfo();
        return true;
    }
    return false;
}

void GSPlay::Render(CGfxPage* page) {
    CPlaygroundApp& app = App();
    page->FillRect(0, 0, page->GetWidth() - 1, page->GetHeight() - 1, page->ColourToPixel(kFieldColour));
    // The glow blends into the field through its 8-bit alpha; the ship is keyed on magenta
    // and mirrored when it flies left.
    app.Glow().PutImage(page, shipX - kGlowMargin, shipY - 2 * kGlowMargin - app.Glow().GetHeight(), PUT_ALPHA_MASK,
                        &app.GlowMask());
    uint32_t flags = PUT_TRANSPARENT | (direction < 0 ? uint32_t(PUT_MIRROR_X) : 0u);
    app.Ship().PutImage(page, shipX, shipY, flags);
}
