// Diagnostic messages for the external viewer "Tolvar V2". Each entry point formats
// printf-style (at most 4999 characters), adds its prefix and a line feed, and answers true
// when a viewer received the text. Without a viewer the message is dropped.
#pragma once

#include <map>
#include <string>

#include "core/Service.h"
#include "platform/Diagnostics.h"

// Process-wide level mask bits.
constexpr int kLogWarnings = plat::kReportWarnings;
constexpr int kLogErrors = plat::kReportErrors;
constexpr int kLogPlain = plat::kReportPlain;

// "[Error]" + message + "\n".
bool LogError(const char* format, ...) __attribute__((format(printf, 1, 2)));
// "[Warning]" + message + "\n".
bool LogWarning(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Message + "\n".
bool LogInfo(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Test hook: every text handed to the viewer channel also goes to this sink when set
// (null by default). Lets tests read the exact bytes without a viewer.
using LogSink = plat::ReportSink;
void SetLogSink(LogSink sink);

// Category filter, registered as service "Logger". No category is enabled in this system.
class CLogger : public IService {
public:
    bool IsEnabled(const std::string& category) const;
    // Formats and sends the message as plain text when the category is enabled.
    void LogCategory(const char* category, const char* format, ...) __attribute__((format(printf, 3, 4)));

private:
    std::map<std::string, bool> categories;
};
