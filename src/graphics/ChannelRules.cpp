/*
 * Maps a depth to the bytes one pixel takes, logging depths without whole-byte pixels.
 */
#include "graphics/ChannelRules.h"

#include "core/Log.h"

uint32_t GetFaktor(uint32_t depth) {
    switch (depth) {
    case 8: return 1;
    case 15:
    case 16: return 2;
    case 24: return 3;
    case 32: return 4;
    default: LogInfo("Fehler: Image.GetFaktor Unsupported Format %u.", depth); return 0;
    }
}
