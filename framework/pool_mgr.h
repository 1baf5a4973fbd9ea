#pragma once
// The object pool: inactive objects kept by name for reuse (the toasts).

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "framework/base_manager.h"

namespace engine {
class GameObject;
}

class PoolData {
  public:
    // A pool named `name` (its container gets that name) holding `obj`.
    PoolData(const std::string& name, engine::GameObject* obj, engine::GameObject* poolObj);
    engine::Ref<engine::GameObject> fatherObj;              // the pool's container
    std::vector<engine::Ref<engine::GameObject>> poolList;  // the inactive objects
    void PushObj(engine::GameObject* obj);
    // The first live object of the list, taken out; null when there is none.
    engine::GameObject* GetObj();
};

class PoolMgr : public BaseManager<PoolMgr> {
  public:
    std::map<std::string, PoolData> poolDic;
    engine::Ref<engine::GameObject> poolObj;  // container of all pools, made on the first push

    // Hands `callBack` an object of the pool `name`: a pooled one at once (activated, taken out
    // of the pool's container to the top level), or a new one from the template `name`, loaded
    // asynchronously and named `name`.
    void GetObj(const std::string& name, std::function<void(engine::GameObject*)> callBack);
    // Deactivates `obj` and keeps it in the pool `name`, under that pool's container.
    void PushObj(const std::string& name, engine::GameObject* obj);
    // Forgets every pool and destroys the pooled objects with their containers.
    void Clear();

  private:
    friend class BaseManager<PoolMgr>;
    PoolMgr() = default;
};
