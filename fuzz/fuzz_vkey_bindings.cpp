// Saved key bindings come from files: any byte string must load without a crash and without
// allocating more than the input justifies.
#include <cstddef>
#include <cstdint>

#include "input/CDXInput.h"
#include "platform/WindowSystem.h"
#include "text/Stream.h"

namespace {

plat::LRESULT Proc(plat::HWND w, uint32_t m, plat::WPARAM wp, plat::LPARAM lp) { return plat::DefWindowProc(w, m, wp, lp); }

// One input over the headless keyboard and mouse, made once.
CDXInput& Input() {
    static CDXInput* input = [] {
        plat::WNDCLASS windowClass;
        windowClass.procedure = Proc;
        windowClass.className = "FuzzBindings";
        plat::RegisterClass(windowClass);
        plat::HWND window = plat::CreateWindow("FuzzBindings", "fuzz", plat::WS_OVERLAPPED, 0, 0, 64, 64, 0);
        auto* created = new CDXInput();
        created->Initialize(nullptr, window);
        return created;
    }();
    return *input;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const uint8_t kNothing = 0;
    CDXInput& input = Input();
    MemoryStream stream;
    stream.OpenMemory(size ? data : &kNothing, size, kStreamRead);
    input.LoadVKeyBindings(stream);
    // Whatever was bound must be a key that exists, and saving it back must work.
    for (int id = -2; id < 64; ++id) {
        int vkey = input.BoundVKey(id);
        if (vkey < 0 || vkey >= input.VKeyCount()) __builtin_trap();
    }
    MemoryStream out;
    out.OpenMemory(nullptr, 0, kStreamWrite);
    input.SaveVKeyBindings(out);
    return 0;
}
