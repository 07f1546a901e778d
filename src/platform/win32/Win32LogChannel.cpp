// The log viewer channel as Windows has it: the viewer is a window titled "Tolvar V2", found
// anew for each message and handed the text with WM_COPYDATA.
#include <deque>
#include <string>

#include "platform/LogChannel.h"
#include "platform/win32/Win32Api.h"

namespace plat {
namespace {

// A viewer that hangs loses the message instead of stalling the program.
constexpr UINT kSendTimeoutMs = 100;
constexpr const char* kViewerClass = "TolvarViewer";
constexpr int kViewerWidth = 360, kViewerHeight = 80;

// Holds texts between ViewerProc, which appends, and ReceiveViewerMessage, which takes from the
// front, so they come out in order of arrival even when several arrive in one pump.
std::deque<std::string>& Received() {
    static std::deque<std::string> messages;
    return messages;
}

LRESULT CALLBACK ViewerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COPYDATA) {
        const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        // The block belongs to the sender and is valid only during this call, so the text is
        // copied into the queue. "abc" with its zero arrives as cbData 4 and is stored with length
        // 3; an empty block is dropped.
        if (data && data->lpData && data->cbData > 0) {
            const char* text = static_cast<const char*>(data->lpData);
            size_t length = data->cbData;
            if (text[length - 1] == '\0') --length;  // the sender includes the terminating zero
            Received().emplace_back(text, length);
        }
        return TRUE;
    }
    // Closing the window ends here through DefWindowProcA; the quit message is what
    // ReceiveViewerMessage sees as the viewer's end.
    if (message == WM_DESTROY) {
        ::PostQuitMessage(0);
        return 0;
    }
    return ::DefWindowProcA(window, message, wParam, lParam);
}

HWND g_viewer = nullptr;
bool g_closed = false;

}  // namespace

std::string ViewerSocketPath() { return std::string("the window \"") + kLogViewerName + "\""; }

bool SendToViewer(const char* text, size_t sizeWithZero) {
    HWND viewer = ::FindWindowA(nullptr, kLogViewerName);
    // The size counts the terminating zero, so 0 is not even an empty text; the upper limit is
    // what the DWORD cbData can carry.
    if (!viewer || !text || sizeWithZero == 0 || sizeWithZero > MAXDWORD) return false;
    COPYDATASTRUCT data{};
    data.dwData = 0;
    data.cbData = DWORD(sizeWithZero);
    data.lpData = const_cast<char*>(text);
    DWORD_PTR answer = 0;
    return ::SendMessageTimeoutA(viewer, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data), SMTO_ABORTIFHUNG | SMTO_BLOCK,
                                 kSendTimeoutMs, &answer) != 0;
}

// The 1 returned on success is only a token: the state is in g_viewer, and the receive and close
// calls do not use their socket argument.
int OpenViewerSocket(std::string& error) {
    if (::FindWindowA(nullptr, kLogViewerName)) {
        error = "another viewer is already open";
        return -1;
    }
    HINSTANCE instance = ::GetModuleHandleA(nullptr);
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = ViewerProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
    windowClass.lpszClassName = kViewerClass;
    ::RegisterClassA(&windowClass);
    // A small visible window: it shows the viewer is running, and closing it ends the viewer.
    g_viewer = ::CreateWindowExA(0, kViewerClass, kLogViewerName, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                                 kViewerWidth, kViewerHeight, nullptr, nullptr, instance, nullptr);
    if (!g_viewer) {
        error = "cannot create the viewer window (error " + std::to_string(::GetLastError()) + ")";
        return -1;
    }
    ::ShowWindow(g_viewer, SW_SHOWNOACTIVATE);
    g_closed = false;
    return 1;
}

ViewerReceive ReceiveViewerMessage(int socket, std::string& message, int timeoutMs) {
    if (!g_viewer && !g_closed) return ViewerReceive::Failed;
    DWORD start = ::GetTickCount();
    for (;;) {
        MSG msg;
        // WM_COPYDATA is sent, not posted: PeekMessageA runs ViewerProc for it inside the call and
        // may still return false. The queue is therefore checked again after this loop.
        while (Received().empty() && ::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                g_closed = true;
                // The window is already destroyed when WM_QUIT arrives; clearing the handle keeps
                // CloseViewerSocket from destroying it again.
                g_viewer = nullptr;
                return ViewerReceive::Failed;
            }
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
        if (!Received().empty()) {
            message = std::move(Received().front());
            Received().pop_front();
            return ViewerReceive::Message;
        }
        // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10
        // gives 32 ms.
        DWORD waited = ::GetTickCount() - start;
        if (timeoutMs >= 0 && waited >= DWORD(timeoutMs)) return ViewerReceive::Timeout;
        // Other window messages can end the wait early, so each round waits only for the
        // remainder: 500 ms with 120 gone leaves 380. A negative timeout waits without limit.
        DWORD wait = timeoutMs < 0 ? INFINITE : DWORD(timeoutMs) - waited;
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, wait, QS_ALLINPUT);
    }
}

void CloseViewerSocket(int socket) {
    // The window goes first, since a class cannot be unregistered while a window of it exists.
    if (g_viewer) ::DestroyWindow(g_viewer);
    g_viewer = nullptr;
    ::UnregisterClassA(kViewerClass, ::GetModuleHandleA(nullptr));
}

}  // namespace plat
