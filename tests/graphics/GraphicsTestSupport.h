// Shared fixtures of the graphics tests: captured log lines and small page helpers.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "graphics/CGfxPage.h"
#include "graphics/CPalette.h"
#include "support/LogCapture.h"

namespace graphics_test {

// A page over plain memory that counts the lock calls images make and keeps a palette.
class MemoryPage : public CGfxPage {
public:
    MemoryPage(int w, int h, int d, uint32_t flags = 0) {
        SetupPage(0, w, h, d);
        memory.assign(size_t(pitch) * size_t(h), 0);
        bits = memory.data();
        formatFlags = flags;
    }
    void LockForDraw() override { ++locks; }
    void ReleaseAfterDraw() override { ++releases; }
    void SetPalette(const CPalette& p) override { palette = p; }
    void GetPalette(CPalette& p) override { p = palette; }
    void SetDepthForTest(int d) { depth = uint8_t(d); }
    void DetachBits() { bits = nullptr; }

    std::vector<uint8_t> memory;
    CPalette palette;
    int locks = 0, releases = 0;
};

}  // namespace graphics_test

using graphics_test::MemoryPage;
