#include "harness/CScriptRecorder.h"

#include <algorithm>
#include <cstring>

#include "graphics/CGfxPage.h"
#include "harness/IScriptTarget.h"
#include "harness/ScreenAssertions.h"
#include "harness/ScriptParser.h"
#include "harness/ScriptVerbs.h"
#include "input/KeyTables.h"
#include "platform/Clock.h"
#include "platform/RecordFile.h"
#include "platform/WindowSystem.h"
#include "textmode/CScreenDecoder.h"

namespace {

// Held-back input beyond this is settled at once, and a type line is cut at this length: the
// tail the crash signals write (4 KB) then holds all that is held back, and every line stays
// within what the script reader takes.
constexpr size_t kMaxHeldBytes = 2048;
// The pixels a recording of a program without text cells ends with checks of.
constexpr int kPixelGridColumns = 8, kPixelGridRows = 6;
constexpr size_t kMaxTypedBytes = 1024;
constexpr uint64_t kExtendedKeyBit = 1ull << 24;
// The start of a type line, as the tail holds it in pieces.
const std::string& TypeWords() {
    static const std::string words = std::string(VerbName(ScriptVerb::Type)) + " ";
    return words;
}

// The key code (DirectInput scan code) of a key message: the scan code it carries, else the
// one its virtual key stands for; 0 when it has none.
int KeyCodeOf(plat::WPARAM vk, plat::LPARAM lParam) {
    bool extended = (uint64_t(lParam) & kExtendedKeyBit) != 0;
    int scan = int((uint64_t(lParam) >> 16) & 0xFF);
    if (scan != 0) return scan | (extended ? kKeyExtended : 0);
    if (extended && vk == plat::WPARAM(plat::VK_RETURN)) return kKeyPadEnter;
    if (extended && vk == plat::WPARAM(plat::VK_MENU)) return kKeyRightAlt;
    if (extended && vk == plat::WPARAM(plat::VK_CONTROL)) return kKeyRightControl;
    return WindowKeyToKeyCode(int(vk));
}

// A Latin-1 character as UTF-8 (the script is UTF-8).
void AppendLatin1(std::string& out, unsigned char c) {
    if (c < 0x80) {
        out += char(c);
    } else {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    }
}

// A page over memory holding a copy of another page's pixels.
class PageCopy : public CGfxPage {
public:
    void CopyFrom(CGfxPage& page) {
        if (GetWidth() != page.GetWidth() || GetHeight() != page.GetHeight() || GetDepth() != page.GetDepth()) {
            SetupPage(0, page.GetWidth(), page.GetHeight(), page.GetDepth());
            memory.assign(size_t(GetPitch()) * size_t(GetHeight()), 0);
            bits = memory.data();
        }
        bool lock = page.NeedsLock();
        if (lock) page.LockForDraw();
        if (const uint8_t* from = page.GetBits()) {
            size_t row = size_t(std::min(GetPitch(), page.GetPitch()));
            for (int y = 0; y < GetHeight(); ++y)
                std::memcpy(bits + ptrdiff_t(y) * GetPitch(), from + ptrdiff_t(y) * page.GetPitch(), row);
        }
        if (lock) page.ReleaseAfterDraw();
    }

private:
    std::vector<uint8_t> memory;
};

}  // namespace

CScriptRecorder::CScriptRecorder() = default;
CScriptRecorder::~CScriptRecorder() = default;

bool CScriptRecorder::Start(const std::string& path, std::string& error) {
    if (!plat::OpenRecordFile(path, error)) return false;
    recording = true;
    plat::StartRecordedClock();
    return true;
}

void CScriptRecorder::Attach(IScriptTarget& target) {
    app = &target;
    seed = target.RandomState();  // nothing has drawn on the generator since Start
    plat::SetInputHook([this](const plat::MSG& message) { OnInput(message); });
}

void CScriptRecorder::Append(const std::string& text) {
    if (!text.empty() && !plat::AppendRecord(text)) writeFailed = true;
}

void CScriptRecorder::WriteHead() {
    if (headWritten) return;
    headWritten = true;
    std::string head = "# Recorded with " + programName + " --record; replay with " + programName + " --script FILE.\n";
    head += ScriptLine(ScriptVerb::Seed, {std::to_string(seed)});
    bool fullscreen = app && app->IsFullscreen();
    head += ScriptLine(ScriptVerb::Display, {fullscreen ? kDisplayWordFullscreen : kDisplayWordWindow});
    plat::RECT client{};
    // A window without a client area (minimised) has no size to give the replay.
    if (app && plat::GetClientRect(app->GetWindow(), client) && client.right >= 1 && client.bottom >= 1 &&
        client.right <= kMaxScriptWindowSide && client.bottom <= kMaxScriptWindowSide)
        head += ScriptLine(ScriptVerb::WindowSize, {std::to_string(client.right), std::to_string(client.bottom)});
    Append(head);
}

std::string CScriptRecorder::PassLines(int64_t count) const {
    // A pass line holds at most the count the language takes.
    std::string text;
    for (int64_t left = count; left > 0; left -= kMaxScriptPasses) {
        int64_t n = left > kMaxScriptPasses ? kMaxScriptPasses : left;
        text += n > 1 ? ScriptLine(ScriptVerb::Pass, {std::to_string(passMs), std::to_string(n)})
                      : ScriptLine(ScriptVerb::Pass, {std::to_string(passMs)});
    }
    return text;
}

void CScriptRecorder::FlushTyped() {
    if (typed.empty()) return;
    held += ScriptLine(ScriptVerb::Type, {typed});
    typed.clear();
}

void CScriptRecorder::Settle() {
    FlushTyped();
    Append(PassLines(passCount) + held);  // the tail held these lines; the file has them now
    passCount = 0;
    held.clear();
}

void CScriptRecorder::UpdateTail() {
    // In pieces: a character typed costs a copy of the tail, never a rebuilt type line.
    std::string pass = PassLines(passCount);
    if (typed.empty())
        plat::SetRecordTail({pass, held});
    else
        plat::SetRecordTail({pass, held, TypeWords(), typed, "\n"});
}

void CScriptRecorder::KeepScreen() {
    if (!app || app->FramesDrawn() == shownFrame) return;
    CGfxPage* page = app->GetPage();
    if (!page) return;
    shownFrame = app->FramesDrawn();
    if (!shown) shown = std::make_unique<PageCopy>();
    static_cast<PageCopy&>(*shown).CopyFrom(*page);
    shownFullscreen = app->IsFullscreen();
}

void CScriptRecorder::OnPass() {
    if (!recording) return;
    WriteHead();
    KeepScreen();  // what the last frame shows, before this pass draws over it
    uint32_t ms = plat::MarkPass();
    if (held.empty() && typed.empty() && passCount > 0 && passCount < kMaxScriptPasses && ms == passMs) {
        ++passCount;
    } else {
        Settle();
        passMs = ms;
        passCount = 1;
    }
    UpdateTail();
}

void CScriptRecorder::OnInput(const plat::MSG& m) {
    if (!recording || !app || m.hwnd != app->GetWindow()) return;
    WriteHead();
    std::string line;
    auto mouseAt = [&](plat::LPARAM lParam) {
        int x = plat::SignedLowWord(uint64_t(lParam)), y = plat::SignedHighWord(uint64_t(lParam));
        if (x == mouseX && y == mouseY) return;
        mouseX = x;
        mouseY = y;
        line += ScriptLine(ScriptVerb::Mouse, {std::to_string(x), std::to_string(y)});
    };
    switch (m.message) {
    case plat::WM_CHAR: {
        auto c = static_cast<unsigned char>(m.wParam);
        if (c < 0x20 || (c >= 0x7F && c < 0xA0)) return;  // made from keys again on replay
        if (typed.size() + 2 > kMaxTypedBytes) {
            // Two type lines in a row type what one would.
            FlushTyped();
            if (held.size() > kMaxHeldBytes) Settle();
        }
        AppendLatin1(typed, c);
        UpdateTail();
        return;
    }
    case plat::WM_MOUSEMOVE: mouseAt(m.lParam); break;
    case plat::WM_LBUTTONDOWN:
    case plat::WM_LBUTTONUP:
    case plat::WM_RBUTTONDOWN:
    case plat::WM_RBUTTONUP:
    case plat::WM_MBUTTONDOWN:
    case plat::WM_MBUTTONUP: {
        int index = m.message <= plat::WM_LBUTTONUP ? 0 : m.message <= plat::WM_RBUTTONUP ? 1 : 2;
        bool down =
            m.message == plat::WM_LBUTTONDOWN || m.message == plat::WM_RBUTTONDOWN || m.message == plat::WM_MBUTTONDOWN;
        mouseAt(m.lParam);
        line += ScriptLine(down ? ScriptVerb::Press : ScriptVerb::Release, {kButtonWords[index]});
        break;
    }
    case plat::WM_KEYDOWN:
    case plat::WM_SYSKEYDOWN:
    case plat::WM_KEYUP:
    case plat::WM_SYSKEYUP: {
        bool down = m.message == plat::WM_KEYDOWN || m.message == plat::WM_SYSKEYDOWN;
        int code = KeyCodeOf(m.wParam, m.lParam);
        if (code <= 0 || code > kMaxKeyboardCode) {
            line = "# a key without a scan code (virtual key " + std::to_string(m.wParam) + ") is left out\n";
        } else {
            line = ScriptLine(down ? ScriptVerb::KeyDown : ScriptVerb::KeyUp, {std::to_string(code)});
        }
        break;
    }
    case plat::WM_ACTIVATE:
        line = ScriptLine(ScriptVerb::Focus,
                          {plat::LowWord(uint64_t(m.wParam)) == int(plat::WA_INACTIVE) ? kFocusWordOut : kFocusWordIn});
        break;
    case plat::WM_CLOSE:
        // The close button: the screen it closes on is the last one; "quit" ends the recording.
        KeepScreen();
        closedByUser = true;
        return;
    default: return;  // the wheel and the cursor's shape play no part in the game
    }
    FlushTyped();
    held += line;
    if (held.size() > kMaxHeldBytes) Settle();
    UpdateTail();
}

std::string CScriptRecorder::ExpectLines() {
    if (!shown || !app) return "# no frame was drawn: nothing to expect\n";
    if (!app->DrawsTextCells()) {
        // A grid of points, each in the middle of its cell of the page.
        std::string text = "# The last page, a grid of its pixels.\n";
        const int width = shown->GetWidth(), height = shown->GetHeight();
        for (int row = 0; row < kPixelGridRows; ++row)
            for (int col = 0; col < kPixelGridColumns; ++col) {
                int x = (2 * col + 1) * width / (2 * kPixelGridColumns);
                int y = (2 * row + 1) * height / (2 * kPixelGridRows);
                text += ScriptLine(ScriptVerb::ExpectPixel,
                                   {std::to_string(x), std::to_string(y), PagePixelColour(*shown, x, y)});
            }
        return text;
    }
    std::vector<DecodedCell> screen =
        CScreenDecoder(app->FontImage()).Decode(*shown, shownFullscreen ? kFullscreenOriginY : 0);
    std::string text = "# The last screen, row by row (each row is 80 characters, trailing spaces included).\n";
    for (int row = 0; row < kScreenRows; ++row) {
        std::string shownRow;
        for (int col = 0; col < kScreenColumns; ++col)
            CScreenDecoder::AppendUtf8(shownRow,
                                       CScreenDecoder::ToUnicode(screen[size_t(row * kScreenColumns + col)].c));
        text += ScriptLine(ScriptVerb::Expect, {std::to_string(row), "0", shownRow});
    }
    return text;
}

bool CScriptRecorder::Finish() {
    if (!recording) return true;
    recording = false;
    plat::SetInputHook(nullptr);
    WriteHead();
    FlushTyped();
    // One append: a signal now still finds every line once, in the file or in what is left
    // of the append.
    std::string text;
    if (closedByUser || passCount == 0) {
        text = PassLines(passCount) + held + ExpectLines() + (closedByUser ? ScriptLine(ScriptVerb::Quit) : "");
    } else {
        // The program ended in its last pass (Escape on the title, a quit command): the replay
        // checks the screen before that pass runs. Input after it the program never took; a
        // replay could not run it either.
        int64_t last = passCount;
        passCount = last - 1;
        text = PassLines(passCount) + ExpectLines();
        passCount = 1;
        text += PassLines(passCount);
        for (size_t start = 0; start < held.size();) {
            size_t end = held.find('\n', start);
            if (end == std::string::npos) end = held.size() - 1;
            text += "# after the program ended: " + held.substr(start, end + 1 - start);
            start = end + 1;
        }
    }
    Append(text);
    passCount = 0;
    held.clear();
    plat::SetRecordTail({});
    plat::CloseRecordFile();
    return !writeFailed;
}
