#pragma once
// The resource loader of the game, over the engine's resources (stateless).
//   Load<T>(name)              synchronous; a template gives a new instance (a top-level object)
//   LoadAsync<T>(name, cb)     completes on a later frame on the main thread; cb gets the result
//                              as a T, or null when the resource is missing or not a T
// T is engine::GameObject (templates), engine::Template (the template itself),
// engine::TextAsset, engine::SpriteInfo or engine::AudioClip.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/res/resources.h"
#include "framework/base_manager.h"

namespace engine {
class GameObject;
}

template <class T>
struct ResTraits;
template <>
struct ResTraits<engine::GameObject> {
    using Ptr = engine::GameObject*;
};
template <>
struct ResTraits<engine::Template> {
    using Ptr = std::shared_ptr<const engine::Template>;
};
template <>
struct ResTraits<engine::TextAsset> {
    using Ptr = std::shared_ptr<const engine::TextAsset>;
};
template <>
struct ResTraits<engine::SpriteInfo> {
    using Ptr = const engine::SpriteInfo*;
};
template <>
struct ResTraits<engine::AudioClip> {
    using Ptr = std::shared_ptr<const engine::AudioClip>;
};

class ResMgr : public BaseManager<ResMgr> {
  public:
    template <class T>
    typename ResTraits<T>::Ptr Load(const std::string& name) {
        return As<T>(engine::Resources::Load(name), name);
    }
    template <class T>
    void LoadAsync(const std::string& name,
                   std::function<void(typename ResTraits<T>::Ptr)> callback) {
        engine::Resources::LoadAsync(name, [name, callback](const engine::Asset& a) {
            auto result = As<T>(a, name);
            if (callback) callback(result);
        });
    }
    std::optional<std::string> LoadText(const std::string& name) {
        return engine::Resources::LoadText(name);
    }
    // Every image of a folder, or every frame of a sprite sheet, in order.
    std::vector<const engine::SpriteInfo*> LoadAll(const std::string& name) {
        return engine::Resources::LoadAllSprites(name);
    }

  private:
    friend class BaseManager<ResMgr>;
    ResMgr() = default;

    template <class T>
    static typename ResTraits<T>::Ptr As(const engine::Asset& a, const std::string& name);
    static void ReportMissing(const std::string& name, bool wrongKind);
};

template <>
inline engine::GameObject* ResMgr::As<engine::GameObject>(const engine::Asset& a,
                                                          const std::string& name) {
    if (a.kind != engine::AssetKind::Template) {
        ReportMissing(name, a.kind != engine::AssetKind::Missing);
        return nullptr;
    }
    return a.tmpl->Instantiate(nullptr);
}
template <>
inline std::shared_ptr<const engine::Template> ResMgr::As<engine::Template>(
    const engine::Asset& a, const std::string& name) {
    if (a.kind != engine::AssetKind::Template)
        ReportMissing(name, a.kind != engine::AssetKind::Missing);
    return a.tmpl;
}
template <>
inline std::shared_ptr<const engine::TextAsset> ResMgr::As<engine::TextAsset>(
    const engine::Asset& a, const std::string& name) {
    if (a.kind != engine::AssetKind::Text)
        ReportMissing(name, a.kind != engine::AssetKind::Missing);
    return a.text;
}
template <>
inline const engine::SpriteInfo* ResMgr::As<engine::SpriteInfo>(const engine::Asset& a,
                                                                const std::string& name) {
    if (a.kind != engine::AssetKind::Sprite)
        ReportMissing(name, a.kind != engine::AssetKind::Missing);
    return a.sprite;
}
template <>
inline std::shared_ptr<const engine::AudioClip> ResMgr::As<engine::AudioClip>(
    const engine::Asset& a, const std::string& name) {
    if (a.kind != engine::AssetKind::Audio)
        ReportMissing(name, a.kind != engine::AssetKind::Missing);
    return a.audio;
}
