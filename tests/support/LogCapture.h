// Captures the texts handed to the log viewer channel while it lives. The channel has one
// sink, so one capture at a time; a fixture holding one as a member captures for the whole
// test (SetUp may Clear what making the fixture wrote).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "core/Log.h"

class LogCapture {
public:
    LogCapture() {
        Clear();
        SetLogSink(&Sink);
    }
    ~LogCapture() { SetLogSink(nullptr); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Every text as sent, line end included, oldest first.
    static std::vector<std::string>& Lines() {
        static std::vector<std::string> lines;
        return lines;
    }
    // The size handed with each text, its terminating zero counted.
    static std::vector<size_t>& Sizes() {
        static std::vector<size_t> sizes;
        return sizes;
    }
    static void Clear() {
        Lines().clear();
        Sizes().clear();
    }
    // Some text equals text (line end included).
    static bool Contains(const std::string& text) {
        for (const std::string& line : Lines())
            if (line == text) return true;
        return false;
    }
    // Some text has part in it.
    static bool ContainsPart(const std::string& part) {
        for (const std::string& line : Lines())
            if (line.find(part) != std::string::npos) return true;
        return false;
    }

private:
    static void Sink(const char* text, size_t sizeWithZero) {
        Lines().emplace_back(text, sizeWithZero ? sizeWithZero - 1 : 0);
        Sizes().push_back(sizeWithZero);
    }
};
