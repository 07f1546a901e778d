/*
 * Formats printf-style messages, prefixes them by level and hands them first to an optional sink,
 * then to the external viewer. LogError, LogWarning and LogInfo each test the level mask and pass
 * a static buffer of their own to Send. LogCategory filters by category name and then goes out
 * through LogInfo, so the plain level must be enabled too.
 */
#include "text/Log.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "platform/LogChannel.h"

namespace {

constexpr size_t kBufferSize = 5000;  // one formatted message: 4999 characters and the zero
int g_logMask = 0;
LogSink g_sink = nullptr;

// A mask of 0 counts as not yet set and is replaced by the default levels.
int Mask() {
    if (g_logMask == 0) g_logMask = kLogWarnings | kLogErrors | kLogPlain;
    return g_logMask;
}

bool Send(const char* prefix, char* buffer, const char* format, va_list args) {
    std::vsnprintf(buffer, kBufferSize, format, args);
    // Prefix and line end come on top of the 4999 characters of the message.
    char text[kBufferSize + 16];
    // The longest case fits: 4999 characters, 9 for "[Warning]", the line feed and the zero make
    // 5010 of 5016 bytes.
    int length = std::snprintf(text, sizeof text, "%s%s\n", prefix, buffer);
    size_t size = size_t(length) + 1;
    if (g_sink) g_sink(text, size);
    return plat::SendToViewer(text, size);
}

}  // namespace

void SetLogSink(LogSink sink) { g_sink = sink; }

bool LogError(const char* format, ...) {
    static char buffer[kBufferSize];
    if (!(Mask() & kLogErrors)) return false;
    va_list args;
    va_start(args, format);
    bool sent = Send("[Error]", buffer, format, args);
    va_end(args);
    return sent;
}

bool LogWarning(const char* format, ...) {
    static char buffer[kBufferSize];
    if (!(Mask() & kLogWarnings)) return false;
    va_list args;
    va_start(args, format);
    bool sent = Send("[Warning]", buffer, format, args);
    va_end(args);
    return sent;
}

bool LogInfo(const char* format, ...) {
    static char buffer[kBufferSize];
    if (!(Mask() & kLogPlain)) return false;
    va_list args;
    va_start(args, format);
    bool sent = Send("", buffer, format, args);
    va_end(args);
    return sent;
}

bool CLogger::IsEnabled(const std::string& category) const {
    auto it = categories.find(category);
    return it != categories.end() && it->second;
}

void CLogger::LogCategory(const char* category, const char* format, ...) {
    if (!category || !IsEnabled(category)) return;
    char buffer[kBufferSize];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    // Passed as an argument, so percent signs in the finished text are not formatted again.
    LogInfo("%s", buffer);
}
