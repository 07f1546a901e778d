// The sound service: loaded sounds known by small ids, played on a fixed number of channels
// (each channel plays a duplicate of the sound's buffer, so one sound can sound several times
// at once), master volumes per category, wave loading, streaming sounds, the "Sound.*" events
// and sounds named by asset. Channels, volumes and 3D are CSoundSystem.cpp; loading, events
// and assets (which report as "XSound") are XSound.cpp.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/ITask.h"
#include "core/Service.h"
#include "events/CEventQueue.h"
#include "platform/Audio.h"
#include "platform/WindowSystem.h"

class Stream;
class IAssetLoader;

// Sound categories; each has a master volume. 3 addresses both in SetMasterVolume.
constexpr int kSoundCategoryEffects = 1;
constexpr int kSoundCategoryMusic = 2;
constexpr int kSoundCategoryAll = 3;

// Asset group of the wave assets in the "AssetLoader" service.
constexpr int kWaveAssetType = 4;

// A loaded sound, and also a channel (which then plays a duplicate of a sound's buffer).
struct SoundBuffer {
    uint8_t volume = 100;                       // percent
    int32_t pan = 0;                            // -100 (left) to 100 (right)
    int32_t frequency = 0;                      // Hz
    int32_t defaultFrequency = 0;               // the sample rate, Hz
    int32_t flags = 0;                          // kSoundPositionSet
    int32_t size = 0;                           // bytes
    std::unique_ptr<plat::AudioBuffer> buffer;  // none for an idle channel
    bool looping = false;
    bool streaming = false;  // plays on its own buffer only; lockable, with notifications
    bool locked = false;
    int32_t soundId = 0;  // on a channel: the sound it plays
    void* lockRegion1 = nullptr;
    uint32_t lockLength1 = 0;
    void* lockRegion2 = nullptr;
    uint32_t lockLength2 = 0;
    int32_t category = 0;
    std::vector<plat::NotifyPosition> notifications;
};

// Flag bit of SoundBuffer::flags: the play position was set explicitly.
constexpr int32_t kSoundPositionSet = 0x01;

class CSoundSystem : public IService, public IEventListener {
public:
    CSoundSystem();
    ~CSoundSystem() override;
    CSoundSystem(const CSoundSystem&) = delete;
    CSoundSystem& operator=(const CSoundSystem&) = delete;

    // "Sound.Play", "Sound.Loop", "Sound.Stop", "Sound.StopAll", "Sound.SetMasterVolume".
    void OnEvent(const Event& event) override;
    // Brings the audio device up with channelCount channels (16 for 0). True also when there
    // is no audio device (then nothing plays) or it is busy (then IsAvailable but nothing plays).
    virtual bool Initialize(IEnvironment* environment, plat::HWND window, int channelCount);
    // Unloads every sound and lets the device go; true.
    virtual bool Release();
    // Forgets the sound ids attached to the asset loader's wave assets.
    virtual void DropAssetSounds();
    virtual bool IsAvailable() const;
    // percent 0..100 for category 1, 2 or 3 (both); applied to the playing channels.
    virtual bool SetMasterVolume(int percent, int category);
    virtual int MasterVolume(int category) const;

    // Loaders answer the new sound id, 0 on any failure. The stream is closed, not deleted.
    virtual int LoadWaveStream(Stream& stream, bool use3D, int category);
    virtual int LoadWave(const char* fileName, bool use3D, int category);
    virtual int LoadWaveResource(const char* name, const char* type, int category);
    // A sound from size bytes of PCM at data (copied).
    virtual int CreateSound(int channels, int samplesPerSecond, int blockAlign, int bitsPerSample, const void* data,
                            int size, bool use3D, int category);
    // A silent streaming sound of size bytes, filled through Lock / Unlock.
    virtual int CreateStreamingSound(int channels, int samplesPerSecond, int blockAlign, int bitsPerSample, int size,
                                     bool use3D, int category);
    virtual bool Lock(int id, uint32_t offset, uint32_t bytes, void** region1, uint32_t* length1, void** region2,
                      uint32_t* length2, uint32_t flags = 0);
    virtual bool Unlock(int id);
    // The signal is raised when the streaming sound's play cursor passes offset (not owned).
    virtual bool AddNotification(int id, uint32_t offset, plat::AudioSignal* signal);
    virtual bool RemoveNotification(int id, uint32_t offset, plat::AudioSignal* signal);
    virtual bool UnloadSound(int id);

    virtual int FindFreeChannel();
    // Once, from byte position, on a free channel at full volume.
    virtual bool Play(int id, int position = 0);
    // channel -1 takes a free one; frequency 0 plays at the sound's sample rate.
    virtual bool PlayChannel(int id, int channel, int position, int volume, int pan, int frequency, bool loop);
    virtual bool Loop(int id);
    virtual bool LoopInChannel(int id, int channel);
    // On the sound's own buffer; volume -1 is full, frequency -1 the sample rate.
    virtual bool PlaySound(int id, int volume, int pan, int frequency, bool loop);
    virtual bool StopSound(int id);
    virtual bool StopChannel(int channel);
    virtual bool StopAll();
    virtual bool IsSoundPlaying(int id);
    virtual bool IsChannelPlaying(int channel);
    virtual void ReserveChannel(int channel);
    virtual int FreeChannel(int channel);
    virtual bool ResumeSound(int id);
    virtual bool PauseSound(int id);
    virtual bool SetSoundFrequency(int id, int hz);
    virtual int SoundDefaultFrequency(int id);
    virtual int SoundFrequency(int id);
    virtual bool SetSoundPosition(int id, int position);
    virtual int SoundPosition(int id);
    virtual bool SetSoundPan(int id, int pan);
    virtual bool SetSoundVolume(int id, int percent);
    virtual int SoundVolume(int id);
    virtual bool SetChannelFrequency(int channel, int hz);
    virtual int ChannelDefaultFrequency(int channel);
    virtual int ChannelFrequency(int channel);
    virtual bool SetChannelPos(int channel, int position);
    virtual int ChannelPos(int channel);
    virtual bool SetChannelPan(int channel, int pan);
    virtual bool SetChannelVolume(int channel, int percent);
    virtual int ChannelVolume(int channel);

    virtual bool CreateListener();
    virtual bool SetListenerPosition(float x, float y, float z);
    virtual bool SetListenerOrientation(float frontX, float frontY, float frontZ, float topX, float topY, float topZ);
    virtual bool SetListener(float x, float y, float z, float frontX, float frontY, float frontZ, float topX,
                             float topY, float topZ, float velocityX, float velocityY, float velocityZ);
    virtual bool SetDistanceFactor(float factor);
    virtual bool SetDopplerFactor(float factor);
    virtual bool SetRolloffFactor(float factor);
    virtual bool Play3D(int id, float x, float y, float z, bool loop);
    virtual bool SetSound3DPosition(int id, float x, float y, float z);
    virtual void Reserved() {}

    // The body of LoadWaveResource over a block of memory laid out as a wave file (the
    // resource's bytes); also what the fuzz target drives.
    int LoadWaveMemory(const void* data, size_t size, int category);

    // Number of loaded sounds (the console's "sound" command).
    int SoundCount() const { return int(sounds.size()); }
    int ChannelCount() const { return int(channels.size()); }
    // The frame-task face the application adds with AddTask (priority 5000); removing it
    // releases the sound system.
    ITask* Task() { return &task; }

    // Available, but the device exists and could not be opened (busy): nothing loads or plays.
    bool IsDisabled() const { return disabled; }

    // DirectSound attenuation (hundredths of a decibel) for 0..100 percent.
    static int VolumeToAttenuation(int percent);

private:
    // Does nothing while the game runs; its removal (the display closing) releases the service.
    class SoundTask : public ITask {
    public:
        explicit SoundTask(CSoundSystem& owner);
        void OnRemoved() override;

    private:
        CSoundSystem& owner;
    };

    bool Ready() const { return available && !disabled; }
    SoundBuffer* FindSound(int id);
    SoundBuffer* FindChannel(int channel);
    // FindSound / FindChannel once the device plays; none before (the guard of most calls).
    SoundBuffer* ReadySound(int id);
    SoundBuffer* ReadyChannel(int channel);
    // The channel a play goes to: -1 takes a free one (none free is logged); none if out of range.
    SoundBuffer* ChannelToPlayOn(int channel);
    int NextFreeId() const;
    int MasterFor(int category) const;
    // Table entry at percent × master(category) / 100, the index kept within the table.
    int EffectiveAttenuation(int percent, int category) const;
    // Set on the record's buffer (which it must have) and kept in the record.
    static void ApplyFrequency(SoundBuffer& record, int hz);
    static void ApplyPan(SoundBuffer& record, int pan);
    void ApplyVolume(SoundBuffer& record, int percent) const;
    // Creates the buffer for a new sound record (format from the arguments); 0 on failure.
    int AddSound(std::unique_ptr<SoundBuffer> record, int id);
    bool MakeBuffer(SoundBuffer& record, int channels, int samplesPerSecond, int blockAlign, int bitsPerSample,
                    uint32_t size, uint32_t flags);
    // Shared body of LoadWave / LoadWaveStream once the stream is open.
    int LoadWaveFrom(Stream& stream, bool use3D, int category);
    // Hands positions to the sound's buffer and keeps them only if the buffer took them.
    bool ReplaceNotifications(SoundBuffer& sound, std::vector<plat::NotifyPosition> positions);
    void RegisterEvents();
    void UnregisterEvents();
    void LoadAssetSounds();
    IAssetLoader* AssetLoader() const;
    int ResolveAssetSound(const Event& event, const char* verb);
    void DropListener();
    bool WithListener(bool (*apply)(plat::AudioListener&, const float*), const float* values);

    bool available = false;
    bool disabled = false;
    std::unique_ptr<plat::AudioDevice> device;
    int masterVolume[2] = {100, 100};  // categories 1 and 2
    std::vector<SoundBuffer> channels;
    std::map<int, std::unique_ptr<SoundBuffer>> sounds;
    std::set<int> reserved;
    std::unique_ptr<plat::AudioListener> listener;  // made by CreateListener
    IEnvironment* environment = nullptr;
    CEventQueue* queue = nullptr;  // the queue the events are registered with
    int eventPlay = 0, eventLoop = 0, eventStop = 0, eventStopAll = 0, eventSetMasterVolume = 0;
    SoundTask task;
};

// The asset-sound layer (loading, events, assets) is the same object; its messages say "XSound".
using XSound = CSoundSystem;

// Task priority of the sound system among the application's tasks.
constexpr int kSoundTaskPriority = 5000;

// The process-wide sound service, created on first call.
CSoundSystem& GetSoundSystem();
