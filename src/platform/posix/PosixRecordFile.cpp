/*
 * Writes a recording straight to a descriptor, so that appended text does not wait in a program
 * buffer when a crash comes. SetRecordTail keeps a replaceable ending in static memory, which the
 * signal handler writes after the appended records, followed by a note. An ordinary
 * CloseRecordFile drops that tail, so a caller that wants it in the file must append it first.
 */
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/RecordFile.h"

namespace plat {
namespace {

constexpr size_t kTailCapacity = 4096;
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

volatile sig_atomic_t g_file = -1;
char g_tail[kTailCapacity];
volatile sig_atomic_t g_tailLength = 0;

bool WriteAll(int file, const char* data, size_t size) {
    while (size > 0) {
        ssize_t written = ::write(file, data, size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        data += written;
        size -= size_t(written);
    }
    return true;
}

// Only async-signal-safe calls: write, close, signal, raise.
void OnSignal(int number) {
    int file = g_file;
    // Cleared before writing, so another signal during the handler does not write the tail again.
    g_file = -1;
    if (file >= 0) {
        WriteAll(file, g_tail, size_t(g_tailLength));
        char note[] = "# the program stopped on signal 00\n";
        // The last four bytes are two digits, the newline and the terminating zero, so this points
        // at the first digit; signal 6 becomes "06".
        char* digits = note + sizeof note - 4;
        digits[0] = char('0' + number / 10 % 10);
        digits[1] = char('0' + number % 10);
        WriteAll(file, note, sizeof note - 1);
        ::close(file);
    }
    ::signal(number, SIG_DFL);
    ::raise(number);
}

void Catch(int number) {
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;
    ::sigaction(number, &action, nullptr);
}

}  // namespace

bool OpenRecordFile(const std::string& path, std::string& error) {
    CloseRecordFile();
    int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (file < 0) {
        error = path + ": cannot write the recording (" + std::strerror(errno) + ")";
        return false;
    }
    g_tailLength = 0;
    g_file = file;
    for (int number : kCrashSignals) Catch(number);
    return true;
}

bool AppendRecord(const std::string& text) {
    int file = g_file;
    return file >= 0 && WriteAll(file, text.data(), text.size());
}

void SetRecordTail(const std::string& text) {
    // Longer text is cut to its first 4096 bytes, since the handler cannot allocate.
    size_t size = text.size() < kTailCapacity ? text.size() : kTailCapacity;
    g_tailLength = 0;  // a signal in between writes no half-copied tail
    std::memcpy(g_tail, text.data(), size);
    g_tailLength = sig_atomic_t(size);
}

void CatchStopSignals() {
    for (int number : kStopSignals) {
        struct sigaction current {};
        // Only a default action is replaced, so a hangup ignored under nohup stays ignored.
        if (::sigaction(number, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) Catch(number);
    }
}

void CloseRecordFile() {
    int file = g_file;
    // Cleared before the close, so the handler cannot pick up a closed descriptor number.
    g_file = -1;
    g_tailLength = 0;
    if (file >= 0) ::close(file);
}

}  // namespace plat
