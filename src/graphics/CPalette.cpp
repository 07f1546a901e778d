/*
 * Keeps a colour table as one heap block of red, green, blue bytes, entry i starting at byte 3 ×
 * i. The constructors and the assignment go through SetSize, which keeps count at 0 whenever
 * entries is null, so loops over count need no null test. A colour search returns an index and
 * falls back to 0. The grey ramp is a single static table that each call rebuilds.
 */
#include "graphics/CPalette.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "core/Log.h"

namespace {
// Distance limit of the nearest-colour search; 3 × the summed channel differences must stay below it.
constexpr uint32_t kFindColorLimit = 945;

uint8_t* AllocateEntries(uint32_t count) {
    if (count == 0) return nullptr;
    // Out of memory gives null here instead of an exception.
    uint8_t* block = new (std::nothrow) uint8_t[size_t(count) * 3];
    if (block) std::memset(block, 0, size_t(count) * 3);
    return block;
}
}  // namespace

CPalette::CPalette() { SetSize(256); }

CPalette::CPalette(const CPalette& palette) { *this = palette; }

CPalette& CPalette::operator=(const CPalette& palette) {
    // SetSize frees the block first, so assigning a table to itself would lose its colours.
    if (this == &palette) return *this;
    SetSize(palette.count);
    if (entries && palette.entries) std::memcpy(entries, palette.entries, size_t(count) * 3);
    return *this;
}

CPalette::~CPalette() {
    delete[] entries;
    entries = nullptr;
    count = 0;
}

int CPalette::SetSize(uint32_t newCount) {
    delete[] entries;
    entries = AllocateEntries(newCount);
    // A failed allocation leaves an empty palette, and the result is 1 even then.
    count = entries ? newCount : 0;
    return 1;
}

bool CPalette::SetColor(uint32_t index, uint8_t red, uint8_t green, uint8_t blue) {
    if (!entries) {
        LogInfo("Fehler: CPalette.SetColor Keine Palette da.");
        return false;
    }
    if (index >= count) {
        LogInfo("CPalette::SetColor Index out of bounds (%d>%d)", int(index), int(count));
        return false;
    }
    uint8_t* e = entries + size_t(index) * 3;
    e[0] = red;
    e[1] = green;
    e[2] = blue;
    return true;
}

uint8_t CPalette::GetRed(uint32_t index) const {
    if (!entries) {
        LogInfo("Fehler: CPalette.GetRed Keine Palette da.");
        return 0;
    }
    return entries[size_t(index) * 3];
}

uint8_t CPalette::GetGreen(uint32_t index) const {
    if (!entries) {
        LogInfo("Fehler: CPalette.GetGreen Keine Palette da.");
        return 0;
    }
    return entries[size_t(index) * 3 + 1];
}

uint8_t CPalette::GetBlue(uint32_t index) const {
    if (!entries) {
        LogInfo("Fehler: CPalette.GetBlue Keine Palette da.");
        return 0;
    }
    return entries[size_t(index) * 3 + 2];
}

uint32_t CPalette::FindColor(uint32_t rgb) const {
    int red = rgb >> 16 & 0xFF, green = rgb >> 8 & 0xFF, blue = rgb & 0xFF;
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* e = entries + size_t(i) * 3;
        if (e[0] == red && e[1] == green && e[2] == blue) return i;
    }
    // An entry qualifies only if its three channel differences add up to at most 314, because 3 ×
    // 315 is already 945.
    uint32_t best = kFindColorLimit;
    uint32_t result = 0;
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* e = entries + size_t(i) * 3;
        uint32_t distance = 3 * uint32_t(std::abs(e[0] - red) + std::abs(e[1] - green) + std::abs(e[2] - blue));
        if (distance < best) {
            best = distance;
            result = i;
        }
    }
    return result;
}

CPalette& CPalette::GreyPalette(uint32_t count) {
    static CPalette grey;
    // The ramp divides by count - 1. With 16 entries the levels step by 17: 0, 17, 34 up to 255.
    if (count < 2) count = 2;
    // Resizes the shared table, so a reference from an earlier call sees the new ramp.
    grey.SetSize(count);
    for (uint32_t j = 0; j < count; ++j) {
        uint8_t level = uint8_t(j * 255 / (count - 1));
        grey.SetColor(j, level, level, level);
    }
    return grey;
}
