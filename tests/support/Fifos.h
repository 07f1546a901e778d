// FIFOs in the tests of the browser build: Node's file system opens one as it likes (blocking,
// or for writing into it), whatever the flags, and a page's file system has none; the FIFO
// cases are left out there.
#pragma once

#ifdef __EMSCRIPTEN__
inline constexpr bool kFifosTestable = false;
#else
inline constexpr bool kFifosTestable = true;
#endif
inline constexpr const char* kNoFifosHere =
    "FIFOs: Node's file system opens them whatever the flags ask, and a page's file system has none";
