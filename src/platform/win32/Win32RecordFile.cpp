// The record file on Windows: written through the Win32 file calls; the held-back tail is
// written when the program dies on a crash signal the C runtime reports, or on Ctrl+C.
#include <csignal>
#include <cstring>

#include "platform/File.h"
#include "platform/RecordFile.h"
#include "platform/win32/Win32Api.h"

namespace plat {
namespace {

constexpr size_t kTailCapacity = 4096;
constexpr int kCrashSignals[] = {SIGSEGV, SIGFPE, SIGILL, SIGABRT};

volatile FileHandle g_file = kInvalidFile;
char g_tail[kTailCapacity];
volatile size_t g_tailLength = 0;

void WriteTail(int number) {
    FileHandle file = g_file;
    g_file = kInvalidFile;
    if (file == kInvalidFile) return;
    WriteFile(file, g_tail, g_tailLength);
    char note[] = "# the program stopped on signal 00\n";
    char* digits = note + sizeof note - 4;
    digits[0] = char('0' + number / 10 % 10);
    digits[1] = char('0' + number % 10);
    WriteFile(file, note, sizeof note - 1);
    CloseFile(file);
}

void OnSignal(int number) {
    WriteTail(number);
    std::signal(number, SIG_DFL);
    std::raise(number);
}

BOOL WINAPI OnConsoleStop(DWORD) {
    WriteTail(SIGINT);
    return FALSE;  // the default handling ends the program
}

}  // namespace

bool OpenRecordFile(const std::string& path, std::string& error) {
    CloseRecordFile();
    FileHandle file = OpenFile(path.c_str(), kFileWrite);
    if (file == kInvalidFile) {
        error = path + ": cannot write the recording (error " + std::to_string(::GetLastError()) + ")";
        return false;
    }
    g_tailLength = 0;
    g_file = file;
    for (int number : kCrashSignals) std::signal(number, OnSignal);
    return true;
}

bool AppendRecord(const std::string& text) {
    FileHandle file = g_file;
    return file != kInvalidFile && WriteFile(file, text.data(), text.size()) == long(text.size());
}

void SetRecordTail(const std::string& text) {
    size_t size = text.size() < kTailCapacity ? text.size() : kTailCapacity;
    g_tailLength = 0;  // a signal in between writes no half-copied tail
    std::memcpy(g_tail, text.data(), size);
    g_tailLength = size;
}

void CatchStopSignals() { ::SetConsoleCtrlHandler(OnConsoleStop, TRUE); }

void CloseRecordFile() {
    FileHandle file = g_file;
    g_file = kInvalidFile;
    g_tailLength = 0;
    if (file != kInvalidFile) CloseFile(file);
}

}  // namespace plat
