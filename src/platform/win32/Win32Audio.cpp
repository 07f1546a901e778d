// DirectSound as the framework was written for it: "dsound.dll" is loaded at run time, each
// sound is a secondary DirectSound buffer, duplicates share its samples, and the volume, pan,
// frequency, cursor, lock, notification and 3D calls go straight to DirectSound.
#include "platform/win32/Win32Backend.h"

#include <vector>

#include "platform/Diagnostics.h"
#include "platform/win32/Win32NotifyWatcher.h"
#include "platform/win32/Win32Windows.h"

// clang-format off
#include <mmsystem.h>
#include <mmreg.h>
#include <dsound.h>
// clang-format on

namespace plat::win32 {
namespace {

using DirectSoundCreateFn = ::HRESULT(WINAPI*)(LPCGUID, LPDIRECTSOUND*, LPUNKNOWN);

// Passes the code on by a plain cast, so callers see DirectSound's own values for success and
// failure.
AudioResult Result(::HRESULT result) { return AudioResult(result); }

// Takes over the caller's reference to the DirectSound buffer without adding one, and gives it
// back in the destructor. Each object has its own watcher, so notification positions belong to one
// buffer and not to its duplicates.
class DsBuffer : public AudioBuffer {
public:
    explicit DsBuffer(IDirectSoundBuffer* buffer) : buffer(buffer) {}
    ~DsBuffer() override {
        // Stopping the buffer first keeps it from running past further notification positions
        // while the watcher shuts down; the reference goes last because Stop still needs it.
        buffer->Stop();
        watcher.Stop();
        buffer->Release();
    }
    // Borrowed pointer: no reference is added, so it is valid only as long as this object lives.
    IDirectSoundBuffer* Native() { return buffer; }

    AudioResult GetStatus(uint32_t& status) override {
        // DWORD is unsigned long, a different type from uint32_t, so DirectSound writes to a local
        // that is then copied. It starts at 0, which is what the caller gets if a failing call
        // writes nothing.
        DWORD value = 0;
        ::HRESULT r = buffer->GetStatus(&value);
        status = value;
        return Result(r);
    }
    // The two zeros are the reserved argument and the priority; only the flags, such as looping,
    // come from the caller.
    AudioResult Play(uint32_t flags) override { return Result(buffer->Play(0, 0, flags)); }
    AudioResult Stop() override { return Result(buffer->Stop()); }
    AudioResult GetCurrentPosition(uint32_t* play, uint32_t* write) override {
        DWORD p = 0, w = 0;
        ::HRESULT r = buffer->GetCurrentPosition(&p, &w);
        // Either cursor may be left out by passing null.
        if (play) *play = p;
        if (write) *write = w;
        return Result(r);
    }
    AudioResult SetCurrentPosition(uint32_t bytes) override { return Result(buffer->SetCurrentPosition(bytes)); }
    AudioResult SetFrequency(uint32_t hz) override { return Result(buffer->SetFrequency(hz)); }
    AudioResult GetFrequency(uint32_t& hz) override {
        DWORD value = 0;
        ::HRESULT r = buffer->GetFrequency(&value);
        hz = value;
        return Result(r);
    }
    AudioResult SetVolume(int32_t volume) override { return Result(buffer->SetVolume(volume)); }
    AudioResult GetVolume(int32_t& volume) override {
        LONG value = 0;
        ::HRESULT r = buffer->GetVolume(&value);
        volume = value;
        return Result(r);
    }
    AudioResult SetPan(int32_t pan) override { return Result(buffer->SetPan(pan)); }
    AudioResult GetPan(int32_t& pan) override {
        LONG value = 0;
        ::HRESULT r = buffer->GetPan(&value);
        pan = value;
        return Result(r);
    }
    // A range that runs past the end of the buffer comes back in two parts: in a buffer of 1000
    // bytes, offset 900 with 300 bytes gives 100 bytes in region1 and 200 from the buffer's start
    // in region2. Both regions then go back through Unlock.
    AudioResult Lock(uint32_t offset, uint32_t bytes, void** region1, uint32_t* length1, void** region2,
                     uint32_t* length2, uint32_t flags) override {
        DWORD l1 = 0, l2 = 0;
        ::HRESULT r = buffer->Lock(offset, bytes, region1, &l1, region2, length2 ? &l2 : nullptr, flags);
        if (length1) *length1 = l1;
        if (length2) *length2 = l2;
        return Result(r);
    }
    AudioResult Unlock(void* region1, uint32_t length1, void* region2, uint32_t length2) override {
        return Result(buffer->Unlock(region1, length1, region2, length2));
    }
    // DirectSound offers the notify interface only on buffers created with position notification,
    // and accepts new positions only while the buffer is stopped.
    AudioResult SetNotificationPositions(const NotifyPosition* positions, size_t count) override {
        IDirectSoundNotify* notify = nullptr;
        ::HRESULT r = buffer->QueryInterface(IID_IDirectSoundNotify, reinterpret_cast<void**>(&notify));
        if (FAILED(r) || !notify) return DSERR_CONTROLUNAVAIL;
        // The events DirectSound holds now stay open until it has taken the new ones.
        r = DSERR_OUTOFMEMORY;  // what is left when the events cannot be made
        // The callback hands the new events to DirectSound and tells the watcher whether they were
        // accepted. It also overwrites r, so the out-of-memory code survives only if the callback
        // never runs. Entry i of the table pairs position i with event i, so there must be at
        // least count events.
        watcher.Replace(positions, count, [&](const Win32NotifyWatcher::Events& events) {
            std::vector<DSBPOSITIONNOTIFY> table(count);
            for (size_t i = 0; i < count; ++i) table[i] = DSBPOSITIONNOTIFY{positions[i].offset, events[i]};
            r = notify->SetNotificationPositions(DWORD(count), table.data());
            return SUCCEEDED(r);
        });
        // Drops only this interface reference; the positions stay set on the buffer.
        notify->Release();
        return Result(r);
    }
    // Takes effect at once, even while listener changes are waiting for CommitDeferredSettings.
    AudioResult Set3DPosition(const Vector3& position) override {
        IDirectSound3DBuffer* spatial = Spatial();
        if (!spatial) return DSERR_CONTROLUNAVAIL;
        ::HRESULT r = spatial->SetPosition(position.x, position.y, position.z, DS3D_IMMEDIATE);
        spatial->Release();
        return Result(r);
    }
    // Without the 3D interface the position is left untouched; if GetPosition itself fails, it is
    // still overwritten, with zeros unless DirectSound wrote something.
    AudioResult Get3DPosition(Vector3& position) override {
        IDirectSound3DBuffer* spatial = Spatial();
        if (!spatial) return DSERR_CONTROLUNAVAIL;
        D3DVECTOR v{};
        ::HRESULT r = spatial->GetPosition(&v);
        spatial->Release();
        position = Vector3{v.x, v.y, v.z};
        return Result(r);
    }

private:
    // Null unless the buffer was created with 3D control. QueryInterface adds a reference, so each
    // caller releases the result after use.
    IDirectSound3DBuffer* Spatial() {
        IDirectSound3DBuffer* spatial = nullptr;
        if (FAILED(buffer->QueryInterface(IID_IDirectSound3DBuffer, reinterpret_cast<void**>(&spatial))))
            return nullptr;
        return spatial;
    }
    IDirectSoundBuffer* buffer;
    Win32NotifyWatcher watcher;
};

// Owns a reference to the primary buffer as well as to the listener interface obtained from it,
// and releases both.
class DsListener : public AudioListener {
public:
    DsListener(IDirectSoundBuffer* primary, IDirectSound3DListener* listener) : primary(primary), listener(listener) {}
    ~DsListener() override {
        listener->Release();
        primary->Release();
    }
    AudioResult SetPosition(const Vector3& p, bool deferred) override {
        return Result(listener->SetPosition(p.x, p.y, p.z, Apply(deferred)));
    }
    AudioResult SetOrientation(const Vector3& f, const Vector3& t, bool deferred) override {
        return Result(listener->SetOrientation(f.x, f.y, f.z, t.x, t.y, t.z, Apply(deferred)));
    }
    AudioResult SetVelocity(const Vector3& v, bool deferred) override {
        return Result(listener->SetVelocity(v.x, v.y, v.z, Apply(deferred)));
    }
    AudioResult SetDistanceFactor(float f, bool deferred) override {
        return Result(listener->SetDistanceFactor(f, Apply(deferred)));
    }
    AudioResult SetDopplerFactor(float f, bool deferred) override {
        return Result(listener->SetDopplerFactor(f, Apply(deferred)));
    }
    AudioResult SetRolloffFactor(float f, bool deferred) override {
        return Result(listener->SetRolloffFactor(f, Apply(deferred)));
    }
    // Applies all deferred settings together, so a listener moved and turned in several calls is
    // not heard in a half-changed state.
    AudioResult CommitDeferredSettings() override { return Result(listener->CommitDeferredSettings()); }

private:
    // Deferred changes are only stored until CommitDeferredSettings; the others cause a
    // recalculation straight away.
    static DWORD Apply(bool deferred) { return deferred ? DS3D_DEFERRED : DS3D_IMMEDIATE; }
    IDirectSoundBuffer* primary;
    IDirectSound3DListener* listener;
};

// Takes over the loaded library and the DirectSound object. The object's code lives in that
// library, so it is released before the library is freed; for the same reason buffers and
// listeners made here must be destroyed before the device.
class DsDevice : public AudioDevice {
public:
    DsDevice(HMODULE library, IDirectSound* sound) : library(library), sound(sound) {}
    ~DsDevice() override {
        sound->Release();
        ::FreeLibrary(library);
    }

    AudioResult SetCooperativeLevel(HWND window, uint32_t level) override {
        ::HWND native = NativeOf(window);
        // DirectSound needs a top-level window; a window it does not know is the desktop's.
        ::HRESULT r = sound->SetCooperativeLevel(native ? native : ::GetDesktopWindow(), level);
        if (FAILED(r))
            ReportWarning("DirectSound SetCooperativeLevel %u failed (%lx)", level, static_cast<unsigned long>(r));
        return Result(r);
    }
    AudioResult CreateSoundBuffer(const BufferDesc& desc, std::unique_ptr<AudioBuffer>& buffer) override {
        buffer.reset();
        // Zeroed first, so cbSize stays 0: the format carries no extra bytes after the structure.
        WAVEFORMATEX format{};
        format.wFormatTag = desc.format.formatTag;
        format.nChannels = desc.format.channels;
        format.nSamplesPerSec = desc.format.samplesPerSec;
        format.nAvgBytesPerSec = desc.format.avgBytesPerSec;
        format.nBlockAlign = desc.format.blockAlign;
        format.wBitsPerSample = desc.format.bitsPerSample;
        DSBUFFERDESC native{};
        native.dwSize = sizeof native;
        // Added to every buffer so that GetCurrentPosition reports the play cursor more
        // accurately.
        native.dwFlags = desc.flags | DSBCAPS_GETCURRENTPOSITION2;
        native.dwBufferBytes = desc.bytes;
        native.lpwfxFormat = &format;
        IDirectSoundBuffer* made = nullptr;
        ::HRESULT r = sound->CreateSoundBuffer(&native, &made, nullptr);
        // A success code without a buffer is turned into an error, so DS_OK always comes with an
        // object.
        if (FAILED(r) || !made) return FAILED(r) ? Result(r) : DSERR_INVALIDCALL;
        buffer = std::make_unique<DsBuffer>(made);
        return DS_OK;
    }
    AudioResult DuplicateSoundBuffer(AudioBuffer& original, std::unique_ptr<AudioBuffer>& copy) override {
        copy.reset();
        // Only a buffer of this backend has a native buffer to duplicate; any other implementation
        // is refused.
        auto* source = dynamic_cast<DsBuffer*>(&original);
        if (!source) return DSERR_INVALIDPARAM;
        IDirectSoundBuffer* made = nullptr;
        ::HRESULT r = sound->DuplicateSoundBuffer(source->Native(), &made);
        if (FAILED(r) || !made) return FAILED(r) ? Result(r) : DSERR_INVALIDCALL;
        copy = std::make_unique<DsBuffer>(made);
        return DS_OK;
    }
    // The 3D listener is an interface of the primary buffer, so that buffer is requested first,
    // with 3D control. Its size and format stay zero and null, as DirectSound demands for a
    // primary buffer.
    AudioResult CreateListener(std::unique_ptr<AudioListener>& listener) override {
        listener.reset();
        DSBUFFERDESC desc{};
        desc.dwSize = sizeof desc;
        desc.dwFlags = DSBCAPS_PRIMARYBUFFER | DSBCAPS_CTRL3D;
        IDirectSoundBuffer* primary = nullptr;
        ::HRESULT r = sound->CreateSoundBuffer(&desc, &primary, nullptr);
        if (FAILED(r) || !primary) return FAILED(r) ? Result(r) : DSERR_INVALIDCALL;
        IDirectSound3DListener* spatial = nullptr;
        r = primary->QueryInterface(IID_IDirectSound3DListener, reinterpret_cast<void**>(&spatial));
        if (FAILED(r) || !spatial) {
            // No DsListener exists yet to own the primary buffer, so it is released here.
            primary->Release();
            return DSERR_CONTROLUNAVAIL;
        }
        listener = std::make_unique<DsListener>(primary, spatial);
        return DS_OK;
    }

private:
    HMODULE library;
    IDirectSound* sound;
};

}  // namespace

// The device is emptied first and filled only on success, so after any error it is null.
AudioResult CreateDirectSoundDevice(std::unique_ptr<AudioDevice>& device) {
    device.reset();
    HMODULE library = ::LoadLibraryA("dsound.dll");
    if (!library) {
        ReportWarning("kein DSOUND installiert?");
        return DSERR_NODRIVER;
    }
    // The function is looked up by name, so the program starts even where the library is absent.
    auto create =
        reinterpret_cast<DirectSoundCreateFn>(reinterpret_cast<void*>(::GetProcAddress(library, "DirectSoundCreate")));
    if (!create) {
        ::FreeLibrary(library);
        return DSERR_NODRIVER;
    }
    IDirectSound* sound = nullptr;
    ::HRESULT r = create(nullptr, &sound, nullptr);
    if (FAILED(r) || !sound) {
        ::FreeLibrary(library);
        // Without any output device some systems (Wine among them) answer a parameter error
        // for the default device instead of DSERR_NODRIVER: that is no driver, and the game
        // runs silent.
        if (::waveOutGetNumDevs() == 0) {
            ReportWarning("DirectSound: no sound output device (DirectSoundCreate answered %lx); running silent",
                          static_cast<unsigned long>(r));
            return DSERR_NODRIVER;
        }
        ReportWarning("DirectSoundCreate failed (%lx)", static_cast<unsigned long>(r));
        // A success code with no object also counts as a missing driver.
        return FAILED(r) ? Result(r) : DSERR_NODRIVER;
    }
    // From here the device owns both handles; every failure above has freed the library itself.
    device = std::make_unique<DsDevice>(library, sound);
    return DS_OK;
}

}  // namespace plat::win32
