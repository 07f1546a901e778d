// The playground's names, given once: its components' ids, their notification codes, the
// event it posts, and the colours the scripts check.
#pragma once

#include <cstdint>

// Component ids (GuiNotification::id).
constexpr int kIdSoundPanel = 1, kIdInfoPanel = 2, kIdLoopButton = 3, kIdFrequencySlider = 4, kIdInfoButton = 5,
              kIdFrequencyLabel = 6, kIdBouncesLabel = 7;
// Notification codes of the playground's components (above the framework's 8192...).
constexpr uint32_t kNotifyClicked = 1, kNotifyValueChanged = 2;
// The event the field posts when the ship bounces off an edge; the application counts them.
constexpr const char* kBounceEvent = "Playground.Bounce";

// 0x00RRGGBB.
constexpr uint32_t kFieldColour = 0x102040;
constexpr uint32_t kPanelColour = 0xC0C0C0;
constexpr uint32_t kCaptionFocused = 0x2050A0, kCaptionUnfocused = 0x707070;
constexpr uint32_t kButtonColour = 0xE0E0E0, kButtonPressed = 0x909090;
constexpr uint32_t kTextColour = 0x000000;
