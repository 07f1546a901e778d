/*
 * Turns printf-style calls into reports for the platform's diagnostic channel, one severity per
 * entry point. Category messages are filtered first, formatted locally and then sent on as plain
 * information.
 */
#include "core/Log.h"

#include <cstdarg>
#include <cstdio>

#include "platform/Diagnostics.h"

namespace {
constexpr size_t kBufferSize = 5000;  // one formatted message: 4999 characters and the zero
}  // namespace

void SetLogSink(LogSink sink) { plat::SetReportSink(sink); }

bool LogError(const char* format, ...) {
    va_list args;
    va_start(args, format);
    bool sent = plat::ReportV(plat::Severity::Error, format, args);
    va_end(args);
    return sent;
}

bool LogWarning(const char* format, ...) {
    va_list args;
    va_start(args, format);
    bool sent = plat::ReportV(plat::Severity::Warning, format, args);
    va_end(args);
    return sent;
}

bool LogInfo(const char* format, ...) {
    va_list args;
    va_start(args, format);
    bool sent = plat::ReportV(plat::Severity::Info, format, args);
    va_end(args);
    return sent;
}

bool CLogger::IsEnabled(const std::string& category) const {
    auto it = categories.find(category);
    // A category absent from the map counts as disabled, and find, unlike operator[], adds no
    // entry.
    return it != categories.end() && it->second;
}

void CLogger::LogCategory(const char* category, const char* format, ...) {
    if (!category || !IsEnabled(category)) return;
    char buffer[kBufferSize];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    // The finished text travels as an argument, so a percent sign in it is not read as a format
    // again.
    LogInfo("%s", buffer);
}
