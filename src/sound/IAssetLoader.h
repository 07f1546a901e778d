// What the sound service needs of an "AssetLoader" service: groups of assets by type, each
// asset with text properties ("File", "Name") and one owned attachment. No loader ships with
// this program; a game may register one.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/Service.h"

class IAssetAttachment {
public:
    virtual ~IAssetAttachment() = default;
};

class IAsset {
public:
    virtual ~IAsset() = default;
    // The property's text, "" when the asset has none.
    virtual std::string Property(const std::string& name) const = 0;
    virtual IAssetAttachment* Attachment() const = 0;
    // Replaces (and destroys) the attachment; null clears it.
    virtual void SetAttachment(std::unique_ptr<IAssetAttachment> attachment) = 0;
};

class IAssetLoader : public IService {
public:
    // The assets of a type, in a stable order (not owned by the caller).
    virtual std::vector<IAsset*> Group(int type) = 0;
    // The asset of that type and "Name", or null.
    virtual IAsset* FindAsset(int type, const std::string& name) = 0;
};

// What the sound service attaches to each wave asset it loaded.
struct WaveAssetAttachment : IAssetAttachment {
    WaveAssetAttachment(std::string name, int soundId) : name(std::move(name)), soundId(soundId) {}
    std::string name;
    int soundId = 0;
};
