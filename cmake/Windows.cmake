# Settings of the Windows build (cmake --preset windows, cross-compiled with mingw-w64).

# One self-contained program: the C++ runtime and the thread library are linked in, so
# trn6.exe and its data\ folder are all a player needs.
add_link_options(-static -static-libgcc -static-libstdc++)
# M_PI and friends, which the C runtime of mingw-w64 keeps behind this switch.
add_compile_definitions(_USE_MATH_DEFINES)
# A windowed program (no console window of its own); tests and tools keep the console.
set(VELKOR_WIN32_GUI_FLAG -mwindows)

# Win32, GDI, DirectInput 8 (import library and its data formats), the multimedia timer.
# DirectSound is loaded at run time ("dsound.dll"), so a machine without it still starts.
set(VELKOR_PLATFORM_LIBS user32 gdi32 winmm dinput8 dxguid ole32)

# Resource files named in platform/win32/trn6.rc are found in data/.
set(CMAKE_RC_FLAGS "${CMAKE_RC_FLAGS} -I${CMAKE_SOURCE_DIR}/data")

# No Google Benchmark and no libFuzzer for this target.
set(VELKOR_BENCH OFF CACHE BOOL "" FORCE)
set(VELKOR_FUZZ OFF CACHE BOOL "" FORCE)

include(cmake/GoogleTestSource.cmake)
