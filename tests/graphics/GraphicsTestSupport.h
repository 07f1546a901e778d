// Shared fixtures of the graphics tests: captured log lines and small page helpers.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/Log.h"

// Own namespace: other test files of this program keep helpers of the same names.
namespace graphics_test {

// Collects every log text while alive.
class LogCapture {
public:
    LogCapture() {
        Lines().clear();
        SetLogSink(&Sink);
    }
    ~LogCapture() { SetLogSink(nullptr); }
    const std::vector<std::string>& lines() const { return Lines(); }
    bool Contains(const std::string& text) const {
        for (const std::string& line : Lines())
            if (line.find(text) != std::string::npos) return true;
        return false;
    }

private:
    static std::vector<std::string>& Lines() {
        static std::vector<std::string> lines;
        return lines;
    }
    static void Sink(const char* text, size_t sizeWithZero) { Lines().emplace_back(text, sizeWithZero - 1); }
};

}  // namespace graphics_test

#include <cstdint>

#include "graphics/CGfxPage.h"
#include "graphics/CPalette.h"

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

using graphics_test::LogCapture;
using graphics_test::MemoryPage;
