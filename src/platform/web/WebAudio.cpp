// Sound in the browser: a 44.1 kHz AudioContext whose ScriptProcessorNode pulls the mixer on
// the page's own thread. An AudioWorklet runs on the audio thread and would need shared
// memory (cross-origin isolation) or copies through messages; this build has no threads, so
// the script processor is the one that can call the mixer directly. Browsers start sound
// only after a click or a key: ResumeAudio, called from those events.
#include <emscripten.h>

#include <memory>
#include <vector>

#include "platform/MixerAudioDevice.h"
#include "platform/web/WebBackend.h"

namespace plat::web {
namespace {

constexpr int kProcessorFrames = 2048;  // about 46 ms per callback

std::weak_ptr<Mixer>& Current() {
    static std::weak_ptr<Mixer> mixer;
    return mixer;
}

class WebAudioDevice : public MixerAudioDevice {
public:
    explicit WebAudioDevice(std::shared_ptr<Mixer> mixer) : MixerAudioDevice(std::move(mixer)) {
        Current() = this->mixer;
    }
    ~WebAudioDevice() override { Current().reset(); }
};

// clang-format off
EM_JS(void, StartAudioContext, (int rate, int frames), {
    if (!Module.velkorAudio) {
        var AudioContextType = window.AudioContext || window.webkitAudioContext;
        if (!AudioContextType) return;
        var context = new AudioContextType({sampleRate: rate});
        var node = context.createScriptProcessor(frames, 0, 2);
        node.onaudioprocess = function(e) {
            var left = e.outputBuffer.getChannelData(0);
            var right = e.outputBuffer.getChannelData(1);
            var at = Module._velkor_web_mix(left.length) >> 1;
            for (var i = 0; i < left.length; ++i) {
                left[i] = HEAP16[at + 2 * i] / 32768;
                right[i] = HEAP16[at + 2 * i + 1] / 32768;
            }
            Module.velkorAudioFrames = (Module.velkorAudioFrames || 0) + left.length;
        };
        node.connect(context.destination);
        Module.velkorAudio = context;
    }
    if (Module.velkorAudio.state != 'running') Module.velkorAudio.resume();
});
// clang-format on

}  // namespace

// Called by the script processor with room for frames of interleaved 16-bit stereo.
extern "C" EMSCRIPTEN_KEEPALIVE int16_t* velkor_web_mix(int frames) {
    static std::vector<int16_t> block;
    block.assign(size_t(frames) * kMixChannels, 0);
    if (auto mixer = Current().lock()) mixer->Mix(block.data(), size_t(frames));
    return block.data();
}

void ResumeAudio() { StartAudioContext(kMixRate, kProcessorFrames); }

AudioResult CreateWebAudioDevice(std::unique_ptr<AudioDevice>& device) {
    device = std::make_unique<WebAudioDevice>(std::make_shared<Mixer>());
    return DS_OK;
}

}  // namespace plat::web
