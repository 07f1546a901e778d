// The record file on Windows: written through the Win32 file calls. The held-back tail is
// written when the program dies on a crash signal the C runtime reports, on a console's stop
// events (a console program only: the game is a GUI program and gets none), and when the
// window system reports the end of the user's session (WM_ENDSESSION). The console events come
// on a thread of their own: a lock keeps them from writing while the main thread appends.
#include <csignal>

#include "platform/File.h"
#include "platform/RecordFile.h"
#include "platform/RecordTail.h"
#include "platform/win32/Win32Api.h"

namespace plat {
namespace {

constexpr int kCrashSignals[] = {SIGSEGV, SIGFPE, SIGILL, SIGABRT};
constexpr size_t kCrashCount = sizeof kCrashSignals / sizeof kCrashSignals[0];

volatile FileHandle g_file = kInvalidFile;
RecordTail g_tail;
void (*g_previous[kCrashCount])(int) = {};

// Taken by the main thread while it appends or sets the tail, and by the console handler's
// thread while it writes the tail. Recursive for one thread, so a crash inside an append on
// the main thread still writes.
CRITICAL_SECTION& Lock() {
    static CRITICAL_SECTION lock;
    static bool ready = (::InitializeCriticalSection(&lock), true);
    (void)ready;
    return lock;
}

struct Locked {
    Locked() { ::EnterCriticalSection(&Lock()); }
    ~Locked() { ::LeaveCriticalSection(&Lock()); }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;
};

// Note: a signal's number or a text (see RecordTail::WriteOwed).
template <class Note>
void WriteTail(Note note) {
    Locked locked;
    FileHandle file = g_file;
    g_file = kInvalidFile;
    if (file == kInvalidFile) return;
    g_tail.WriteOwed(file, note);
    CloseFile(file);
}

void OnSignal(int number) {
    WriteTail(number);
    // The handler there was before (else the default) takes the signal next.
    void (*previous)(int) = SIG_DFL;
    for (size_t i = 0; i < kCrashCount; ++i)
        if (kCrashSignals[i] == number && g_previous[i] != SIG_ERR && g_previous[i] != OnSignal)
            previous = g_previous[i];
    std::signal(number, previous);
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
    Locked locked;
    g_tail.Clear();
    g_file = file;
    for (size_t i = 0; i < kCrashCount; ++i) g_previous[i] = std::signal(kCrashSignals[i], OnSignal);
    return true;
}

bool AppendRecord(const std::string& text) {
    g_tail.Probe(0);
    Locked locked;
    FileHandle file = g_file;
    if (file == kInvalidFile) return false;
    if (text.empty()) {
        g_tail.length = 0;
        return true;
    }
    g_tail.BeginAppend(text, SeekFile(file, 0, 1));
    bool ok = WriteFile(file, text.data(), text.size()) == long(text.size());
    g_tail.Probe(3);
    g_tail.EndAppend();
    return ok;
}

void SetRecordTail(std::initializer_list<std::string_view> pieces) {
    g_tail.Probe(10);
    Locked locked;
    g_tail.Set(pieces);
}

void CatchStopSignals() { ::SetConsoleCtrlHandler(OnConsoleStop, TRUE); }

void EndRecordOnSessionEnd() { WriteTail(RecordTail::kSessionEndNote); }

void CloseRecordFile() {
    Locked locked;
    FileHandle file = g_file;
    g_file = kInvalidFile;
    g_tail.Clear();
    if (file != kInvalidFile) CloseFile(file);
}

bool IsSameFile(const std::string& a, const std::string& b) {
    if (a.empty() || b.empty()) return false;
    auto identify = [](const std::string& path, BY_HANDLE_FILE_INFORMATION& info) {
        // No access asked: folders and files in use by others can still be identified.
        HANDLE handle =
            ::CreateFileA(NativePath(path.c_str()).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                          nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        if (handle == INVALID_HANDLE_VALUE) return false;
        bool ok = ::GetFileInformationByHandle(handle, &info) != 0;
        ::CloseHandle(handle);
        return ok;
    };
    BY_HANDLE_FILE_INFORMATION ia{}, ib{};
    bool hasA = identify(a, ia), hasB = identify(b, ib);
    if (hasA || hasB)
        return hasA && hasB && ia.dwVolumeSerialNumber == ib.dwVolumeSerialNumber &&
               ia.nFileIndexHigh == ib.nFileIndexHigh && ia.nFileIndexLow == ib.nFileIndexLow;
    // Neither exists yet: the same name (letter case aside) in the same folder.
    std::string na = NativePath(a.c_str()), nb = NativePath(b.c_str());
    size_t sa = na.find_last_of("/:"), sb = nb.find_last_of("/:");
    std::string nameA = sa == std::string::npos ? na : na.substr(sa + 1);
    std::string nameB = sb == std::string::npos ? nb : nb.substr(sb + 1);
    if (nameA.empty() || ::lstrcmpiA(nameA.c_str(), nameB.c_str()) != 0) return false;
    std::string folderA = sa == std::string::npos ? "." : na.substr(0, sa + 1);
    std::string folderB = sb == std::string::npos ? "." : nb.substr(0, sb + 1);
    return identify(folderA, ia) && identify(folderB, ib) && ia.dwVolumeSerialNumber == ib.dwVolumeSerialNumber &&
           ia.nFileIndexHigh == ib.nFileIndexHigh && ia.nFileIndexLow == ib.nFileIndexLow;
}

void SetRecordProbe(void (*probe)(int step)) { g_tail.probe = probe; }

}  // namespace plat
