/*
 * Lends out game objects by name and takes them back for reuse. PoolMgr::GetObj asks the pool of
 * that name first and loads a new object only when the pool yields no live one. PushObj builds the
 * root and the per-name containers when they are missing or have been destroyed.
 */
#include "framework/pool_mgr.h"

#include "engine/core/engine.h"
#include "framework/res_mgr.h"

using engine::GameObject;

PoolData::PoolData(const std::string& name, GameObject* obj, GameObject* poolObj) {
    fatherObj = GameObject::Create(name, poolObj);
    PushObj(obj);
}

void PoolData::PushObj(GameObject* obj) {
    obj->SetActive(false);
    poolList.emplace_back(obj);
    if (GameObject* father = fatherObj.Get()) obj->SetParent(father);
}

GameObject* PoolData::GetObj() {
    while (!poolList.empty()) {
        GameObject* obj = poolList.front().Get();
        // Erased before the check, so dead references leave the list too: with [dead, A, B] the
        // call returns A and leaves [B].
        poolList.erase(poolList.begin());
        if (!obj) continue;  // destroyed while pooled
        obj->SetActive(true);
        obj->SetParent(nullptr);
        return obj;
    }
    return nullptr;
}

void PoolMgr::GetObj(const std::string& name, std::function<void(GameObject*)> callBack) {
    TAVROSK_ASSERT_MAIN_THREAD();
    auto it = poolDic.find(name);
    if (it != poolDic.end()) {
        if (GameObject* obj = it->second.GetObj()) {
            if (callBack) callBack(obj);
            return;
        }
    }
    ResMgr::GetInstance().LoadAsync<GameObject>(
        name, [name, callBack = std::move(callBack)](GameObject* obj) {
            if (obj) obj->SetName(name);
            if (callBack) callBack(obj);
        });
}

void PoolMgr::PushObj(const std::string& name, GameObject* obj) {
    TAVROSK_ASSERT_MAIN_THREAD();
    if (!obj) return;
    if (!poolObj.Get()) {
        poolObj = GameObject::Create("Pool");
        poolDic.clear();  // the old containers went with the old pool object
    }
    auto it = poolDic.find(name);
    if (it == poolDic.end() || !it->second.fatherObj.Get()) {
        // emplace keeps an entry that already exists, so one with a dead container must go first,
        // or obj would not be pooled. The PoolData constructor pushes obj itself.
        if (it != poolDic.end()) poolDic.erase(it);
        poolDic.emplace(name, PoolData(name, obj, poolObj.Get()));
        return;
    }
    it->second.PushObj(obj);
}

void PoolMgr::Clear() {
    TAVROSK_ASSERT_MAIN_THREAD();
    poolDic.clear();
    if (GameObject* p = poolObj.Get()) engine::Engine::Get().Destroy(p);
    poolObj = nullptr;
}
