// Captures the texts handed to the log viewer channel while a test runs.
#pragma once

#include <string>
#include <vector>

#include "text/Log.h"

class LogCapture {
public:
    LogCapture() {
        Lines().clear();
        SetLogSink([](const char* text, size_t size) { Lines().emplace_back(text, size ? size - 1 : 0); });
    }
    ~LogCapture() { SetLogSink(nullptr); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Every text as sent, line end included.
    static std::vector<std::string>& Lines() {
        static std::vector<std::string> lines;
        return lines;
    }
    bool Contains(const std::string& text) const {
        for (const std::string& line : Lines())
            if (line == text) return true;
        return false;
    }
};
