/*
 * Answers two lookups from tables built at compile time: the display name of a key code, and the
 * key code of a window-system key. Each table starts from a default for all its slots and is then
 * overwritten from a sparse list of pairs, so gaps in the lists have a defined answer. The lookups
 * chain: window code 186 gives key code 26, whose name is "Ü". Numbers outside a table are caught
 * before indexing.
 */
#include "input/KeyTables.h"

#include <array>
#include <cstddef>

namespace {

// Both sizes are bounds for the lookups as well as array lengths, so a list row at or above its
// size needs a larger table.
constexpr int kNameCount = 240;
constexpr int kWindowKeyCount = 240;

struct Named {
    int code;
    const char* name;
};

// clang-format off
constexpr Named kNames[] = {
    {1, "Escape"}, {2, "1"}, {3, "2"}, {4, "3"}, {5, "4"}, {6, "5"}, {7, "6"}, {8, "7"}, {9, "8"},
    {10, "9"}, {11, "0"}, {12, "Minus"}, {13, "="}, {14, "Back-Space"}, {15, "Tab"}, {16, "Q"}, {17, "W"},
    {18, "E"}, {19, "R"}, {20, "T"}, {21, "Y"}, {22, "U"}, {23, "I"}, {24, "O"}, {25, "P"}, {26, "Ü"},
    {27, "Plus"}, {28, "Enter"}, {29, "LControl"}, {30, "A"}, {31, "S"}, {32, "D"}, {33, "F"}, {34, "G"},
    {35, "H"}, {36, "J"}, {37, "K"}, {38, "L"}, {39, "Ö"}, {40, "Ä"}, {41, "^"}, {42, "LShift"},
    {43, "Backslash"}, {44, "Z"}, {45, "X"}, {46, "C"}, {47, "V"}, {48, "B"}, {49, "N"}, {50, "M"},
    {51, "Komma"}, {52, "Punkt"}, {53, "Slash"}, {54, "RShift"}, {55, "Numpad Multiply"}, {56, "LAlt"},
    {57, "Space"}, {58, "Caps-Lock"}, {59, "F1"}, {60, "F2"}, {61, "F3"}, {62, "F4"}, {63, "F5"},
    {64, "F6"}, {65, "F7"}, {66, "F8"}, {67, "F9"}, {68, "F10"}, {69, "Num-Lock"}, {70, "Scroll-Lock"},
    {71, "Numpad 7"}, {72, "Numpad 8"}, {73, "Numpad 9"}, {74, "Numpad Minus"}, {75, "Numpad 4"},
    {76, "Numpad 5"}, {77, "Numpad 6"}, {78, "Numpad Plus"}, {79, "Numpad 1"}, {80, "Numpad 2"},
    {81, "Numpad 3"}, {82, "Numpad 0"}, {83, "Numpad Komma"}, {86, "Greater"}, {87, "F11"}, {88, "F12"},
    {156, "Numpad Enter"}, {157, "RControl"}, {158, "nax"}, {160, "naz"}, {181, "Numpad Divide"},
    {184, "RAlt"}, {199, "Home"}, {200, "Up"}, {201, "PageUp"}, {203, "Left"}, {205, "Right"}, {207, "End"},
    {208, "Down"}, {209, "PageDown"}, {210, "Insert"}, {211, "Delete"}, {212, "Mouse Left"},
    {213, "Mouse Right"}, {214, "Mouse Up"}, {215, "Mouse Down"}, {216, "Mouse Left Button"},
    {217, "Mouse Right Button"}, {218, "Mouse Middle Button"},
};
// clang-format on
// Joystick codes from here on have no names.
constexpr int kFirstUnnamed = 219;

constexpr std::array<const char*, kNameCount> MakeNames() {
    std::array<const char*, kNameCount> names{};
    // Gaps below 219 read "na", as code 84 does, while 219 to 239 read as an empty string.
    for (int i = 0; i < kNameCount; ++i) names[size_t(i)] = i < kFirstUnnamed ? "na" : "";
    // Runs after the defaults so that the listed names win. Since the table is a compile-time
    // constant, a code outside it fails to compile.
    for (const Named& n : kNames) names[size_t(n.code)] = n.name;
    return names;
}
constexpr auto kNameTable = MakeNames();

struct Translation {
    int windowCode;
    int keyCode;
};

// Window-system codes 65 to 90 are the letters A to Z; the OEM rows follow the German layout.
// clang-format off
constexpr Translation kTranslations[] = {
    {8, 14}, {9, 15}, {13, 28}, {16, 42}, {17, 29}, {18, 56}, {27, 1}, {32, 57},
    {33, 201}, {34, 209}, {35, 207}, {36, 199}, {37, 203}, {38, 200}, {39, 205}, {40, 208},
    {45, 210}, {46, 211}, {48, 11}, {49, 2}, {50, 3}, {51, 4}, {52, 5}, {53, 6}, {54, 7}, {55, 8},
    {56, 9}, {57, 10},
    {65, 30}, {66, 48}, {67, 46}, {68, 32}, {69, 18}, {70, 33}, {71, 34}, {72, 35}, {73, 23}, {74, 36},
    {75, 37}, {76, 38}, {77, 50}, {78, 49}, {79, 24}, {80, 25}, {81, 16}, {82, 19}, {83, 31}, {84, 20},
    {85, 22}, {86, 47}, {87, 17}, {88, 45}, {89, 44}, {90, 21},
    {96, 82}, {97, 79}, {98, 80}, {99, 81}, {100, 75}, {101, 76}, {102, 77}, {103, 71}, {104, 72},
    {105, 73}, {106, 55}, {107, 78}, {109, 74}, {110, 52}, {111, 181},
    {112, 59}, {113, 60}, {114, 61}, {115, 62}, {116, 63}, {117, 64}, {118, 65}, {119, 66}, {120, 67},
    {121, 68}, {122, 87}, {123, 88}, {144, 69}, {145, 70},
    {186, 26}, {187, 27}, {188, 51}, {189, 53}, {190, 52}, {191, 43}, {192, 39},
    {219, 12}, {220, 41}, {221, 13}, {222, 40}, {226, 86},
};
// clang-format on

constexpr std::array<unsigned char, kWindowKeyCount> MakeTranslation() {
    // Slots without a row stay 0, which WindowKeyToKeyCode also answers for codes out of range, so
    // callers see one value for no translation.
    std::array<unsigned char, kWindowKeyCount> table{};
    // A slot is one byte wide, so key codes up to 255 fit; 256 would be stored as 0 and read as no
    // translation.
    for (const Translation& t : kTranslations) table[size_t(t.windowCode)] = static_cast<unsigned char>(t.keyCode);
    return table;
}
constexpr auto kTranslationTable = MakeTranslation();

}  // namespace

const char* KeyCodeName(int keyCode) {
    // The answer is never null and points to a string literal, so it stays valid and must not be
    // freed. Code -1 gives an empty string, code 0 gives "na".
    if (keyCode < 0 || keyCode >= kNameCount) return "";
    return kNameTable[size_t(keyCode)];
}

int WindowKeyToKeyCode(int windowCode) {
    if (windowCode < 0 || windowCode >= kWindowKeyCount) return 0;
    // Several window codes may share a key code: 110 and 190 both give 52, so the result cannot be
    // turned back into one window code.
    return kTranslationTable[size_t(windowCode)];
}
