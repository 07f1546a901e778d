// Headless audio: the mixer runs on the caller's thread, as far as the virtual clock has
// moved, into nothing (null device) or into a WAV file (capturing device).
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/MixerAudioDevice.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/headless/HeadlessControls.h"

namespace plat {
namespace {

AudioResult g_outcome = DS_OK;
// The file's size fields are 32 bits.
uint64_t g_maxCaptureBytes = 0xFFFFFFFFull - 36;
std::string g_capturePath;
std::string g_captureError;

void CaptureFailed(const std::string& path, const char* why) {
    if (g_captureError.empty()) g_captureError = path + ": " + why;
}

class HeadlessAudioDevice;
// Live devices, for SyncAudio; touched only by the thread that drives the virtual clock.
std::vector<HeadlessAudioDevice*> g_devices;

void PutU16(unsigned char* p, uint16_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}
void PutU32(unsigned char* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}

// The canonical 44-byte header of a 16-bit stereo 44,100 Hz file holding dataBytes.
void WaveHeader(unsigned char* h, uint32_t dataBytes) {
    std::memcpy(h, "RIFF", 4);
    PutU32(h + 4, 36 + dataBytes);
    std::memcpy(h + 8, "WAVEfmt ", 8);
    PutU32(h + 16, 16);
    PutU16(h + 20, WAVE_FORMAT_PCM);
    PutU16(h + 22, kMixChannels);
    PutU32(h + 24, kMixRate);
    PutU32(h + 28, kMixRate * kMixChannels * 2);
    PutU16(h + 32, kMixChannels * 2);
    PutU16(h + 34, 16);
    std::memcpy(h + 36, "data", 4);
    PutU32(h + 40, dataBytes);
}

class HeadlessAudioDevice : public MixerAudioDevice {
public:
    explicit HeadlessAudioDevice(const std::string& capturePath) : MixerAudioDevice(std::make_shared<Mixer>()) {
        lastTick = GetTickCount();
        if (!capturePath.empty()) {
            path = capturePath;
            capture = std::fopen(capturePath.c_str(), "wb");
            unsigned char header[44];
            WaveHeader(header, 0);
            if (!capture)
                CaptureFailed(path, "cannot create the file");
            else if (std::fwrite(header, 1, sizeof header, capture) != sizeof header)
                CaptureFailed(path, "cannot write to the file");
        }
        mixer->catchUp = [this] { Sync(); };
        g_devices.push_back(this);
    }
    ~HeadlessAudioDevice() override {
        // Without a capture nobody hears the rest: mixing it would only cost time.
        if (capture) Sync();
        mixer->catchUp = nullptr;
        std::erase(g_devices, this);
        if (capture) {
            unsigned char header[44];
            WaveHeader(header, uint32_t(capturedBytes));
            bool written = std::fseek(capture, 0, SEEK_SET) == 0 &&
                           std::fwrite(header, 1, sizeof header, capture) == sizeof header;
            if (std::fclose(capture) != 0 || !written) CaptureFailed(path, "cannot write to the file");
        }
    }

    // Mixes the frames the virtual clock has moved on since the last call.
    void Sync() {
        uint32_t now = GetTickCount();
        uint32_t delta = now - lastTick;
        lastTick = now;
        if (delta >= 0x80000000u) return;  // the clock was set back: start counting from here
        elapsedMs += delta;
        uint64_t due = elapsedMs * kMixRate / 1000;
        if (due <= mixedFrames) return;
        uint64_t frames = due - mixedFrames;
        mixedFrames = due;
        if (!capture) {
            mixer->Mix(nullptr, frames);
            return;
        }
        int16_t block[1024 * kMixChannels];
        while (frames > 0) {
            size_t count = frames < 1024 ? size_t(frames) : 1024;
            mixer->Mix(block, count);
            // The file's size fields are 32 bits; the capture stops growing before they overflow.
            size_t bytes = count * kMixChannels * 2;
            if (capturedBytes + bytes <= g_maxCaptureBytes) {
                if (std::fwrite(block, 1, bytes, capture) != bytes) CaptureFailed(path, "cannot write to the file");
                capturedBytes += bytes;
            } else {
                CaptureFailed(path, "the capture is longer than a WAV file can hold (4 GB); capture a shorter run");
            }
            frames -= count;
        }
    }

private:
    std::string path;
    std::FILE* capture = nullptr;
    uint64_t capturedBytes = 0;
    uint32_t lastTick = 0;
    uint64_t elapsedMs = 0;
    uint64_t mixedFrames = 0;
};

}  // namespace

namespace headless {

void SetAudioOutcome(AudioResult result) { g_outcome = result; }
void SetAudioCapture(const std::string& wavPath) {
    g_capturePath = wavPath;
    g_captureError.clear();
}
const std::string& AudioCaptureError() { return g_captureError; }
void SetAudioCaptureLimit(uint64_t bytes) { g_maxCaptureBytes = bytes; }
void SyncAudio() {
    for (HeadlessAudioDevice* device : g_devices) device->Sync();
}

AudioResult CreateHeadlessAudioDevice(std::unique_ptr<AudioDevice>& device) {
    device.reset();
    if (g_outcome != DS_OK) return g_outcome;
    device = std::make_unique<HeadlessAudioDevice>(g_capturePath);
    return DS_OK;
}

}  // namespace headless
}  // namespace plat
