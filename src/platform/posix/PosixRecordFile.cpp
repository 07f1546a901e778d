#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/RecordFile.h"
#include "platform/RecordTail.h"

namespace plat {
namespace {

// SIGXFSZ: a file (the recording, the sound capture) reached the size limit of the process.
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGXFSZ};
constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int kCaughtSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGXFSZ, SIGINT, SIGTERM, SIGHUP};
constexpr size_t kCaughtCount = sizeof kCaughtSignals / sizeof kCaughtSignals[0];
// Enough for the handler's few calls, and for a sanitizer's report it hands on to.
constexpr size_t kSignalStackSize = 64 * 1024;

// What the signal handlers read. The tail publishes its steps with signal fences, so a
// handler never sees a half-copied tail.
volatile sig_atomic_t g_file = -1;
RecordTail g_tail;
struct sigaction g_previous[kCaughtCount];
volatile sig_atomic_t g_caught[kCaughtCount];
alignas(16) char g_signalStack[kSignalStackSize];

// An append's write, probed after each piece the system takes.
bool WriteAll(int file, const char* data, size_t size) {
    while (size > 0) {
        ssize_t written = ::write(file, data, size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        data += written;
        size -= size_t(written);
        g_tail.Probe(3);
    }
    return true;
}

int IndexOf(int number) {
    for (size_t i = 0; i < kCaughtCount; ++i)
        if (kCaughtSignals[i] == number) return int(i);
    return -1;
}

// The descriptor is the file handle of platform/File.h here, so the owed lines go out through
// its calls: write and lseek, async-signal-safe as close is. Note: a signal's number or a text.
template <class Note>
void WriteTail(Note note) {
    int file = g_file;
    g_file = -1;
    if (file < 0) return;
    g_tail.WriteOwed(file, note);
    ::close(file);
}

void OnSignal(int number, siginfo_t* info, void*) {
    WriteTail(number);
    // The action there was before (a sanitizer's report, the default) happens next: a fault
    // comes again when the handler returns, a sent signal is sent again (it waits, blocked,
    // until the handler returns).
    int index = IndexOf(number);
    if (index >= 0 && g_caught[index]) {
        ::sigaction(number, &g_previous[index], nullptr);
        g_caught[index] = 0;
    } else {
        ::signal(number, SIG_DFL);
    }
    bool fault = number == SIGSEGV || number == SIGBUS || number == SIGFPE || number == SIGILL;
    if (!(fault && info && info->si_code > 0)) ::raise(number);
}

void Catch(int number) {
    int index = IndexOf(number);
    if (index < 0 || g_caught[index]) return;
    struct sigaction action {};
    action.sa_sigaction = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    if (::sigaction(number, &action, &g_previous[index]) == 0) g_caught[index] = 1;
}

// A stack overflow leaves no stack for the handler: it runs on a stack of its own, unless
// one is set up already (a sanitizer's).
void UseSignalStack() {
#ifdef __EMSCRIPTEN__
    // The browser has no signal stacks (nor signals that could stop the program).
    (void)g_signalStack;
#else
    stack_t current{};
    if (::sigaltstack(nullptr, &current) == 0 && !(current.ss_flags & SS_DISABLE)) return;
    stack_t own{};
    own.ss_sp = g_signalStack;
    own.ss_size = sizeof g_signalStack;
    ::sigaltstack(&own, nullptr);
#endif
}

}  // namespace

bool OpenRecordFile(const std::string& path, std::string& error) {
    CloseRecordFile();
    int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (file < 0) {
        error = path + ": cannot write the recording (" + std::strerror(errno) + ")";
        return false;
    }
    g_tail.Clear();
    g_file = file;
    UseSignalStack();
    for (int number : kCrashSignals) Catch(number);
    return true;
}

bool AppendRecord(const std::string& text) {
    g_tail.Probe(0);
    int file = g_file;
    if (file < 0) return false;
    if (text.empty()) {
        g_tail.length = 0;
        return true;
    }
    g_tail.BeginAppend(text, ::lseek(file, 0, SEEK_CUR));
    bool ok = WriteAll(file, text.data(), text.size());
    g_tail.EndAppend();
    return ok;
}

void SetRecordTail(std::initializer_list<std::string_view> pieces) {
    g_tail.Probe(10);
    g_tail.Set(pieces);
}

void CatchStopSignals() {
    for (int number : kStopSignals) {
        struct sigaction current {};
        if (::sigaction(number, nullptr, &current) == 0 && !(current.sa_flags & SA_SIGINFO) &&
            current.sa_handler == SIG_DFL)
            Catch(number);
    }
}

void EndRecordOnSessionEnd() { WriteTail(RecordTail::kSessionEndNote); }

void CloseRecordFile() {
    int file = g_file;
    g_file = -1;
    g_tail.Clear();
    if (file >= 0) ::close(file);
    for (size_t i = 0; i < kCaughtCount; ++i) {
        if (!g_caught[i]) continue;
        ::sigaction(kCaughtSignals[i], &g_previous[i], nullptr);
        g_caught[i] = 0;
    }
}

bool IsSameFile(const std::string& a, const std::string& b) {
    if (a.empty() || b.empty()) return false;
    struct stat sa {
    }, sb{};
    bool hasA = ::stat(a.c_str(), &sa) == 0, hasB = ::stat(b.c_str(), &sb) == 0;
    if (hasA || hasB) return hasA && hasB && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    // Neither exists yet: the same name in the same folder.
    std::filesystem::path pa(a), pb(b);
    if (pa.filename() != pb.filename()) return false;
    std::string fa = pa.parent_path().string(), fb = pb.parent_path().string();
    return IsSameFile(fa.empty() ? "." : fa, fb.empty() ? "." : fb);
}

void SetRecordProbe(void (*probe)(int step)) { g_tail.probe = probe; }

}  // namespace plat
