#include "platform/web/WebKeyTable.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/KeyboardLayout.h"
#include "platform/WindowSystem.h"

namespace {

using plat::web::DirectInputCode;
using plat::web::KeyOfCode;

// The keyboard device reports the framework's key codes: an extended key apart from the one
// that shares its make code (right Alt from left Alt, the arrows from the keypad's digits),
// Pause and Num Lock as DirectInput has them.
TEST(WebKeyTable, KeysReachTheDeviceUnderTheFrameworksCodes) {
    const struct {
        const char* code;
        int directInput;
    } cases[] = {
        {"KeyP", 25},          {"Enter", 28},         {"NumpadEnter", 156},  {"AltLeft", 56},    {"AltRight", 184},
        {"ControlRight", 157}, {"ArrowUp", 200},      {"Numpad8", 72},       {"ArrowLeft", 203}, {"Numpad4", 75},
        {"Delete", 211},       {"NumpadDecimal", 83}, {"NumpadDivide", 181}, {"Slash", 53},      {"Pause", 197},
        {"NumLock", 69},       {"F11", 87},           {"PrintScreen", 183},  {"MetaLeft", 219},
    };
    for (const auto& c : cases) {
        const plat::web::WebKey* key = KeyOfCode(c.code);
        ASSERT_NE(key, nullptr) << c.code;
        EXPECT_EQ(DirectInputCode(*key), c.directInput) << c.code;
    }
}

// Every key the page knows is a key of the keyboard device, and no two share one.
TEST(WebKeyTable, EveryKeyIsADeviceKeyOfItsOwn) {
    std::set<int> device;
    for (const plat::KeyboardKey& key : plat::KeyboardKeys())
        if (key.name) device.insert(key.scanCode);
    const char* codes[] = {
        "KeyA",     "KeyZ",         "Digit0",        "Digit9",         "Escape",         "Backspace",     "Tab",
        "Space",    "Minus",        "Equal",         "BracketLeft",    "BracketRight",   "Backslash",     "Semicolon",
        "Quote",    "Backquote",    "Comma",         "Period",         "Slash",          "IntlBackslash", "CapsLock",
        "F1",       "F12",          "PrintScreen",   "ScrollLock",     "Pause",          "Insert",        "Home",
        "PageUp",   "Delete",       "End",           "PageDown",       "ArrowRight",     "ArrowLeft",     "ArrowDown",
        "ArrowUp",  "NumLock",      "NumpadDivide",  "NumpadMultiply", "NumpadSubtract", "NumpadAdd",     "NumpadEnter",
        "Numpad0",  "Numpad9",      "NumpadDecimal", "ContextMenu",    "ControlLeft",    "ShiftLeft",     "AltLeft",
        "MetaLeft", "ControlRight", "ShiftRight",    "AltRight",       "MetaRight",      "Enter"};
    std::set<int> seen;
    for (const char* code : codes) {
        const plat::web::WebKey* key = KeyOfCode(code);
        ASSERT_NE(key, nullptr) << code;
        int di = DirectInputCode(*key);
        EXPECT_TRUE(device.count(di)) << code << " reads as " << di << ", which the keyboard device has not";
        EXPECT_TRUE(seen.insert(di).second) << code << " shares " << di << " with another key";
    }
    EXPECT_EQ(KeyOfCode("NoSuchKey"), nullptr);
}

}  // namespace
