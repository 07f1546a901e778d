// SDL2 is loaded when the SDL backend first needs it, not when the program starts: a
// headless run never maps it or the fifty-odd libraries it brings (sound servers, codecs, X11,
// Wayland), which would take most of its start-up. Every SDL call of the backend goes
// through the table below; the build puts this header in front of each source file of
// platform/sdl/, and the macros at its end turn each SDL_Name(...) there into a call through
// the table, so the sources call SDL as usual.
#pragma once

#include <SDL.h>
#include <SDL_syswm.h>

#include <string>

namespace plat::sdl {

// Every SDL function the backend calls. A call of a function missing here links against the
// library itself, which no program links: "undefined reference to SDL_..." means add it here.
#define VELKOR_SDL_FUNCTIONS(X)        \
    X(SDL_AddEventWatch)               \
    X(SDL_CloseAudioDevice)            \
    X(SDL_CreateRenderer)              \
    X(SDL_CreateSystemCursor)          \
    X(SDL_CreateTexture)               \
    X(SDL_CreateWindow)                \
    X(SDL_Delay)                       \
    X(SDL_DelEventWatch)               \
    X(SDL_DestroyRenderer)             \
    X(SDL_DestroyTexture)              \
    X(SDL_DestroyWindow)               \
    X(SDL_FreeSurface)                 \
    X(SDL_GetCurrentVideoDriver)       \
    X(SDL_GetDesktopDisplayMode)       \
    X(SDL_GetDisplayBounds)            \
    X(SDL_getenv)                      \
    X(SDL_GetError)                    \
    X(SDL_GetKeyboardState)            \
    X(SDL_GetModState)                 \
    X(SDL_GetMouseState)               \
    X(SDL_GetNumAudioDevices)          \
    X(SDL_GetNumVideoDrivers)          \
    X(SDL_GetRendererInfo)             \
    X(SDL_GetRendererOutputSize)       \
    X(SDL_GetTicks)                    \
    X(SDL_GetVideoDriver)              \
    X(SDL_GetWindowBordersSize)        \
    X(SDL_GetWindowDisplayIndex)       \
    X(SDL_GetWindowFromID)             \
    X(SDL_GetWindowID)                 \
    X(SDL_GetWindowSize)               \
    X(SDL_GetWindowWMInfo)             \
    X(SDL_HideWindow)                  \
    X(SDL_InitSubSystem)               \
    X(SDL_JoystickAttachVirtualEx)     \
    X(SDL_JoystickClose)               \
    X(SDL_JoystickDetachVirtual)       \
    X(SDL_JoystickGetAxis)             \
    X(SDL_JoystickGetButton)           \
    X(SDL_JoystickGetDeviceInstanceID) \
    X(SDL_JoystickGetDeviceType)       \
    X(SDL_JoystickGetHat)              \
    X(SDL_JoystickNameForIndex)        \
    X(SDL_JoystickNumAxes)             \
    X(SDL_JoystickNumButtons)          \
    X(SDL_JoystickNumHats)             \
    X(SDL_JoystickOpen)                \
    X(SDL_JoystickSetVirtualAxis)      \
    X(SDL_JoystickSetVirtualButton)    \
    X(SDL_JoystickSetVirtualHat)       \
    X(SDL_JoystickUpdate)              \
    X(SDL_LoadBMP_RW)                  \
    X(SDL_LockTexture)                 \
    X(SDL_MinimizeWindow)              \
    X(SDL_NumJoysticks)                \
    X(SDL_OpenAudioDevice)             \
    X(SDL_PauseAudioDevice)            \
    X(SDL_PollEvent)                   \
    X(SDL_PushEvent)                   \
    X(SDL_QuitSubSystem)               \
    X(SDL_RaiseWindow)                 \
    X(SDL_RenderClear)                 \
    X(SDL_RenderCopy)                  \
    X(SDL_RenderPresent)               \
    X(SDL_ResetHint)                   \
    X(SDL_RestoreWindow)               \
    X(SDL_RWFromConstMem)              \
    X(SDL_SetCursor)                   \
    X(SDL_SetHint)                     \
    X(SDL_SetRenderDrawColor)          \
    X(SDL_SetTextureScaleMode)         \
    X(SDL_SetWindowBordered)           \
    X(SDL_SetWindowFullscreen)         \
    X(SDL_SetWindowIcon)               \
    X(SDL_SetWindowPosition)           \
    X(SDL_SetWindowResizable)          \
    X(SDL_SetWindowSize)               \
    X(SDL_SetWindowTitle)              \
    X(SDL_ShowCursor)                  \
    X(SDL_ShowSimpleMessageBox)        \
    X(SDL_ShowWindow)                  \
    X(SDL_StartTextInput)              \
    X(SDL_strcmp)                      \
    X(SDL_UnlockTexture)               \
    X(SDL_UpdateTexture)               \
    X(SDL_WaitEventTimeout)

// Holds one pointer per name in the list, null until Load in SdlApi.cpp fills it. Load goes
// through the whole list before it decides, and refuses the library when even one name is missing,
// so Sdl() never hands out a table with a null entry and callers need not test the pointers.
struct SdlFunctions {
// The type comes from SDL's own declaration, so SDL_Delay gives a member SDL_Delay_fn of type void
// (*)(Uint32), and the two cannot drift apart. In &::name the argument is macro-expanded, so the
// struct must stay above the call macros at the end of the header; below them, ::SDL_Delay would
// turn into a table call and not compile.
#define VELKOR_SDL_POINTER(name) decltype(&::name) name##_fn = nullptr;
    VELKOR_SDL_FUNCTIONS(VELKOR_SDL_POINTER)
#undef VELKOR_SDL_POINTER
};

// Loads SDL2 (once); false with the reason when the library or one of its functions is
// missing. The backend's start asks first, so that a missing library is a clear refusal.
bool LoadSdl(std::string& reason);

// The loaded table. Loads SDL2 on first use; a process that cannot load it ends here with a
// message (the backend's start has refused already by then, so this is a programming error).
const SdlFunctions& Sdl();

}  // namespace plat::sdl

// A new function needs two lines: an entry in the list and a macro here. With the macro alone the
// member does not exist and its use fails to compile; with the entry alone the calls still go to
// the library itself and fail to link. The macros take no parameters, so a bare function name also
// becomes the pointer. They must follow the SDL includes above, whose include guards make a later
// #include <SDL.h> empty; otherwise they would rewrite SDL's declarations.
#define SDL_AddEventWatch (plat::sdl::Sdl().SDL_AddEventWatch_fn)
// The audio callback holds the mixer as a bare pointer, so SdlAudioDevice closes the device in its
// destructor body, before the base class part that was given the shared mixer is destroyed.
#define SDL_CloseAudioDevice (plat::sdl::Sdl().SDL_CloseAudioDevice_fn)
#define SDL_CreateRenderer (plat::sdl::Sdl().SDL_CreateRenderer_fn)
#define SDL_CreateSystemCursor (plat::sdl::Sdl().SDL_CreateSystemCursor_fn)
#define SDL_CreateTexture (plat::sdl::Sdl().SDL_CreateTexture_fn)
#define SDL_CreateWindow (plat::sdl::Sdl().SDL_CreateWindow_fn)
// Pace uses this to fill up a frame of 16 ms: 10 ms after the last picture it waits 6 more.
#define SDL_Delay (plat::sdl::Sdl().SDL_Delay_fn)
#define SDL_DelEventWatch (plat::sdl::Sdl().SDL_DelEventWatch_fn)
#define SDL_DestroyRenderer (plat::sdl::Sdl().SDL_DestroyRenderer_fn)
#define SDL_DestroyTexture (plat::sdl::Sdl().SDL_DestroyTexture_fn)
#define SDL_DestroyWindow (plat::sdl::Sdl().SDL_DestroyWindow_fn)
#define SDL_FreeSurface (plat::sdl::Sdl().SDL_FreeSurface_fn)
#define SDL_GetCurrentVideoDriver (plat::sdl::Sdl().SDL_GetCurrentVideoDriver_fn)
#define SDL_GetDesktopDisplayMode (plat::sdl::Sdl().SDL_GetDesktopDisplayMode_fn)
#define SDL_GetDisplayBounds (plat::sdl::Sdl().SDL_GetDisplayBounds_fn)
#define SDL_getenv (plat::sdl::Sdl().SDL_getenv_fn)
// This call needs the table too, so it cannot explain a failed load: without the library it would
// abort. CreateSdlAudioDevice takes that reason from LoadSdl and asks SDL only once the load has
// succeeded.
#define SDL_GetError (plat::sdl::Sdl().SDL_GetError_fn)
#define SDL_GetKeyboardState (plat::sdl::Sdl().SDL_GetKeyboardState_fn)
#define SDL_GetModState (plat::sdl::Sdl().SDL_GetModState_fn)
#define SDL_GetMouseState (plat::sdl::Sdl().SDL_GetMouseState_fn)
// A count of 0 makes CreateSdlAudioDevice answer DSERR_NODRIVER; any other result, also the -1 of
// a list SDL cannot determine, gives DSERR_ALLOCATED. It has to be asked before the audio
// subsystem is quit.
#define SDL_GetNumAudioDevices (plat::sdl::Sdl().SDL_GetNumAudioDevices_fn)
#define SDL_GetNumVideoDrivers (plat::sdl::Sdl().SDL_GetNumVideoDrivers_fn)
#define SDL_GetRendererInfo (plat::sdl::Sdl().SDL_GetRendererInfo_fn)
#define SDL_GetRendererOutputSize (plat::sdl::Sdl().SDL_GetRendererOutputSize_fn)
// The 32-bit count wraps after about 49 days. Pace subtracts unsigned values, so the interval
// stays right: from 4294967290 to 4 is 10 ms.
#define SDL_GetTicks (plat::sdl::Sdl().SDL_GetTicks_fn)
#define SDL_GetVideoDriver (plat::sdl::Sdl().SDL_GetVideoDriver_fn)
// OpenFullscreen takes a failure here like four zero borders: no window manager draws a frame, so
// the window is made to cover the screen by hand.
#define SDL_GetWindowBordersSize (plat::sdl::Sdl().SDL_GetWindowBordersSize_fn)
#define SDL_GetWindowDisplayIndex (plat::sdl::Sdl().SDL_GetWindowDisplayIndex_fn)
#define SDL_GetWindowFromID (plat::sdl::Sdl().SDL_GetWindowFromID_fn)
#define SDL_GetWindowID (plat::sdl::Sdl().SDL_GetWindowID_fn)
#define SDL_GetWindowSize (plat::sdl::Sdl().SDL_GetWindowSize_fn)
#define SDL_GetWindowWMInfo (plat::sdl::Sdl().SDL_GetWindowWMInfo_fn)
#define SDL_HideWindow (plat::sdl::Sdl().SDL_HideWindow_fn)
// SDL counts these per subsystem, so each success needs one SDL_QuitSubSystem. For audio that is
// done either where opening the device fails or in the device's destructor, never both.
#define SDL_InitSubSystem (plat::sdl::Sdl().SDL_InitSubSystem_fn)
// The newest function in the list: it sets the SDL 2.24 minimum that the load error names. Adding
// a newer one raises that minimum, and the message and RuntimeLibrariesProbe.cpp must follow.
#define SDL_JoystickAttachVirtualEx (plat::sdl::Sdl().SDL_JoystickAttachVirtualEx_fn)
#define SDL_JoystickClose (plat::sdl::Sdl().SDL_JoystickClose_fn)
#define SDL_JoystickDetachVirtual (plat::sdl::Sdl().SDL_JoystickDetachVirtual_fn)
#define SDL_JoystickGetAxis (plat::sdl::Sdl().SDL_JoystickGetAxis_fn)
#define SDL_JoystickGetButton (plat::sdl::Sdl().SDL_JoystickGetButton_fn)
#define SDL_JoystickGetDeviceInstanceID (plat::sdl::Sdl().SDL_JoystickGetDeviceInstanceID_fn)
#define SDL_JoystickGetDeviceType (plat::sdl::Sdl().SDL_JoystickGetDeviceType_fn)
#define SDL_JoystickGetHat (plat::sdl::Sdl().SDL_JoystickGetHat_fn)
#define SDL_JoystickNameForIndex (plat::sdl::Sdl().SDL_JoystickNameForIndex_fn)
#define SDL_JoystickNumAxes (plat::sdl::Sdl().SDL_JoystickNumAxes_fn)
#define SDL_JoystickNumButtons (plat::sdl::Sdl().SDL_JoystickNumButtons_fn)
#define SDL_JoystickNumHats (plat::sdl::Sdl().SDL_JoystickNumHats_fn)
#define SDL_JoystickOpen (plat::sdl::Sdl().SDL_JoystickOpen_fn)
#define SDL_JoystickSetVirtualAxis (plat::sdl::Sdl().SDL_JoystickSetVirtualAxis_fn)
#define SDL_JoystickSetVirtualButton (plat::sdl::Sdl().SDL_JoystickSetVirtualButton_fn)
#define SDL_JoystickSetVirtualHat (plat::sdl::Sdl().SDL_JoystickSetVirtualHat_fn)
#define SDL_JoystickUpdate (plat::sdl::Sdl().SDL_JoystickUpdate_fn)
#define SDL_LoadBMP_RW (plat::sdl::Sdl().SDL_LoadBMP_RW_fn)
// The row pitch it returns may be larger than width * 4, so Upload steps through the target by
// that pitch, not by the width.
#define SDL_LockTexture (plat::sdl::Sdl().SDL_LockTexture_fn)
#define SDL_MinimizeWindow (plat::sdl::Sdl().SDL_MinimizeWindow_fn)
#define SDL_NumJoysticks (plat::sdl::Sdl().SDL_NumJoysticks_fn)
#define SDL_OpenAudioDevice (plat::sdl::Sdl().SDL_OpenAudioDevice_fn)
// A device opens paused; the SdlAudioDevice constructor passes 0 to start the callback.
#define SDL_PauseAudioDevice (plat::sdl::Sdl().SDL_PauseAudioDevice_fn)
#define SDL_PollEvent (plat::sdl::Sdl().SDL_PollEvent_fn)
#define SDL_PushEvent (plat::sdl::Sdl().SDL_PushEvent_fn)
#define SDL_QuitSubSystem (plat::sdl::Sdl().SDL_QuitSubSystem_fn)
#define SDL_RaiseWindow (plat::sdl::Sdl().SDL_RaiseWindow_fn)
#define SDL_RenderClear (plat::sdl::Sdl().SDL_RenderClear_fn)
#define SDL_RenderCopy (plat::sdl::Sdl().SDL_RenderCopy_fn)
// With vsync this call may block until the screen's refresh, so ShowPicture notes the time after
// it; without vsync Pace waits before it.
#define SDL_RenderPresent (plat::sdl::Sdl().SDL_RenderPresent_fn)
#define SDL_ResetHint (plat::sdl::Sdl().SDL_ResetHint_fn)
#define SDL_RestoreWindow (plat::sdl::Sdl().SDL_RestoreWindow_fn)
#define SDL_RWFromConstMem (plat::sdl::Sdl().SDL_RWFromConstMem_fn)
#define SDL_SetCursor (plat::sdl::Sdl().SDL_SetCursor_fn)
#define SDL_SetHint (plat::sdl::Sdl().SDL_SetHint_fn)
#define SDL_SetRenderDrawColor (plat::sdl::Sdl().SDL_SetRenderDrawColor_fn)
// The scale mode belongs to the texture, so Upload sets it again whenever it makes a new one.
#define SDL_SetTextureScaleMode (plat::sdl::Sdl().SDL_SetTextureScaleMode_fn)
#define SDL_SetWindowBordered (plat::sdl::Sdl().SDL_SetWindowBordered_fn)
// Used only for framed windows. DesktopSurface's destructor undoes it with 0, unless
// coveringByHand says that the frame was removed instead.
#define SDL_SetWindowFullscreen (plat::sdl::Sdl().SDL_SetWindowFullscreen_fn)
#define SDL_SetWindowIcon (plat::sdl::Sdl().SDL_SetWindowIcon_fn)
#define SDL_SetWindowPosition (plat::sdl::Sdl().SDL_SetWindowPosition_fn)
#define SDL_SetWindowResizable (plat::sdl::Sdl().SDL_SetWindowResizable_fn)
#define SDL_SetWindowSize (plat::sdl::Sdl().SDL_SetWindowSize_fn)
#define SDL_SetWindowTitle (plat::sdl::Sdl().SDL_SetWindowTitle_fn)
#define SDL_ShowCursor (plat::sdl::Sdl().SDL_ShowCursor_fn)
// Cannot report a missing SDL2, since the box itself comes from the table.
#define SDL_ShowSimpleMessageBox (plat::sdl::Sdl().SDL_ShowSimpleMessageBox_fn)
#define SDL_ShowWindow (plat::sdl::Sdl().SDL_ShowWindow_fn)
#define SDL_StartTextInput (plat::sdl::Sdl().SDL_StartTextInput_fn)
#define SDL_strcmp (plat::sdl::Sdl().SDL_strcmp_fn)
#define SDL_UnlockTexture (plat::sdl::Sdl().SDL_UnlockTexture_fn)
#define SDL_UpdateTexture (plat::sdl::Sdl().SDL_UpdateTexture_fn)
#define SDL_WaitEventTimeout (plat::sdl::Sdl().SDL_WaitEventTimeout_fn)
