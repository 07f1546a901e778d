// The 3D listener as DirectSound offers it, emulated on the software mixer: settings are
// checked here and handed to the mixer at once or when the deferred ones are committed.
#include "platform/MixerListener.h"

#include <cmath>

namespace plat {
namespace {

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Setters check their values and store them in pending; a rejected value leaves pending unchanged.
// A commit sends the whole of pending, so an immediate call also applies whatever was deferred
// before it: a deferred SetPosition followed by an immediate SetVelocity takes both into effect.
class MixerListener : public AudioListener {
public:
    explicit MixerListener(std::shared_ptr<Mixer> mixer) : mixer(std::move(mixer)) {}

    AudioResult SetPosition(const Vector3& position, bool deferred) override {
        if (!Finite(position)) return DSERR_INVALIDPARAM;
        pending.position = position;
        return Apply(deferred);
    }
    AudioResult SetOrientation(const Vector3& front, const Vector3& top, bool deferred) override {
        // Parallel or zero vectors have a cross product of length 0 and define no orientation:
        // front (0,0,1) with top (0,0,2) is refused.
        if (!Finite(front) || !Finite(top) || Length(Cross(top, front)) <= 0.0f) return DSERR_INVALIDPARAM;
        pending.front = front;
        pending.top = top;
        return Apply(deferred);
    }
    AudioResult SetVelocity(const Vector3& velocity, bool deferred) override {
        if (!Finite(velocity)) return DSERR_INVALIDPARAM;
        pending.velocity = velocity;
        return Apply(deferred);
    }
    AudioResult SetDistanceFactor(float factor, bool deferred) override {
        // Written as a negation so that NaN, which fails every comparison, is rejected too.
        if (!(factor > 0.0f) || !std::isfinite(factor)) return DSERR_INVALIDPARAM;
        pending.distanceFactor = factor;
        return Apply(deferred);
    }
    AudioResult SetDopplerFactor(float factor, bool deferred) override {
        // The same negated form turns away NaN, and the upper bound turns away infinity; 0 is
        // allowed here.
        if (!(factor >= 0.0f && factor <= 10.0f)) return DSERR_INVALIDPARAM;
        pending.dopplerFactor = factor;
        return Apply(deferred);
    }
    AudioResult SetRolloffFactor(float factor, bool deferred) override {
        if (!(factor >= 0.0f && factor <= 10.0f)) return DSERR_INVALIDPARAM;
        pending.rolloffFactor = factor;
        return Apply(deferred);
    }
    AudioResult CommitDeferredSettings() override {
        mixer->CatchUp();
        // pending is not reset afterwards, so later setters change single values on top of the
        // last committed state.
        mixer->SetListener(pending);
        return DS_OK;
    }

private:
    AudioResult Apply(bool deferred) { return deferred ? DS_OK : CommitDeferredSettings(); }

    std::shared_ptr<Mixer> mixer;
    ListenerState pending;
};

}  // namespace

std::unique_ptr<AudioListener> CreateMixerListener(const std::shared_ptr<Mixer>& mixer) {
    return std::make_unique<MixerListener>(mixer);
}

}  // namespace plat
