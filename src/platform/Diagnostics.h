// The platform layer's own diagnostics: the one place that formats a log line with its level's
// prefix and hands it to the viewer channel (and to a test sink). The framework's LogError,
// LogWarning and LogInfo forward here, so the backends report the same way without reaching
// above the platform layer.
#pragma once

#include <cstdarg>
#include <cstddef>

namespace plat {

// Process-wide level mask bits.
constexpr int kReportWarnings = 0x01;
constexpr int kReportErrors = 0x02;
constexpr int kReportPlain = 0x08;

enum class Severity { Error, Warning, Info };

// Formats printf-style (at most 4999 characters), adds "[Error]", "[Warning]" or nothing in
// front and a line feed behind, and answers true when a viewer received the text. Without a
// viewer the message is dropped.
bool ReportV(Severity severity, const char* format, va_list args);
bool ReportError(const char* format, ...) __attribute__((format(printf, 1, 2)));
bool ReportWarning(const char* format, ...) __attribute__((format(printf, 1, 2)));
bool ReportInfo(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Test hook: every text handed to the viewer channel also goes to this sink when set
// (null by default). Lets tests read the exact bytes without a viewer.
using ReportSink = void (*)(const char* text, size_t sizeWithZero);
void SetReportSink(ReportSink sink);

}  // namespace plat
