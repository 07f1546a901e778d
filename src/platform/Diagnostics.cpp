#include "platform/Diagnostics.h"

#include <cstdio>

#include "platform/LogChannel.h"

namespace plat {
namespace {

constexpr size_t kBufferSize = 5000;  // one formatted message: 4999 characters and the zero
int g_reportMask = 0;
ReportSink g_sink = nullptr;

int Mask() {
    if (g_reportMask == 0) g_reportMask = kReportWarnings | kReportErrors | kReportPlain;
    return g_reportMask;
}

struct Level {
    int maskBit;
    const char* prefix;
};

constexpr Level kLevels[] = {{kReportErrors, "[Error]"}, {kReportWarnings, "[Warning]"}, {kReportPlain, ""}};

}  // namespace

void SetReportSink(ReportSink sink) { g_sink = sink; }

bool ReportV(Severity severity, const char* format, va_list args) {
    // One message buffer per level, kept off the stack as the messages can be long.
    static char buffers[3][kBufferSize];
    const Level& level = kLevels[int(severity)];
    if (!(Mask() & level.maskBit)) return false;
    char* buffer = buffers[int(severity)];
    std::vsnprintf(buffer, kBufferSize, format, args);
    // Prefix and line end come on top of the 4999 characters of the message.
    char text[kBufferSize + 16];
    int length = std::snprintf(text, sizeof text, "%s%s\n", level.prefix, buffer);
    size_t size = size_t(length) + 1;
    if (g_sink) g_sink(text, size);
    return SendToViewer(text, size);
}

bool ReportError(const char* format, ...) {
    va_list args;
    va_start(args, format);
    bool sent = ReportV(Severity::Error, format, args);
    va_end(args);
    return sent;
}

bool ReportWarning(const char* format, ...) {
    va_list args;
    va_start(args, format);
    bool sent = ReportV(Severity::Warning, format, args);
    va_end(args);
    return sent;
}

bool ReportInfo(const char* format, ...) {
    va_list args;
    va_start(args, format);
    bool sent = ReportV(Severity::Info, format, args);
    va_end(args);
    return sent;
}

}  // namespace plat
