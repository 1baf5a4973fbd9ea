/*
 * Passes static calls on to the current host, which sits in one mutex-guarded slot. Each
 * forwarding call takes its own copy of the pointer and runs the host's method after the lock is
 * released. DeliverToPanel goes the other way, carrying a host's answer to a scene object through
 * the main thread's queue.
 */
#include "framework/call_native.h"

#include <mutex>

#include "engine/core/engine.h"
#include "engine/thread/main_thread.h"

namespace {
std::mutex hostMutex;
std::shared_ptr<HostActivity>& Slot() {
    // Allocated once and never deleted, so the slot stays usable while other static objects are
    // being destroyed at exit.
    static auto* host = new std::shared_ptr<HostActivity>();
    return *host;
}
// The returned copy keeps the host alive through the caller's use of it, even if SetHost replaces
// it meanwhile.
std::shared_ptr<HostActivity> Current() {
    std::lock_guard lock(hostMutex);
    return Slot();
}
}  // namespace

void CallNative::SetHost(std::shared_ptr<HostActivity> host) {
    std::lock_guard lock(hostMutex);
    Slot() = std::move(host);
}

HostActivity* CallNative::Host() {
    return Current().get();
}

int CallNative::GetLanguage() {
    auto h = Current();
    return h ? h->Lang() : 0;
}

void CallNative::ShowBanner() {
    if (auto h = Current()) h->ShowBanner();
}
void CallNative::HidenBanner() {
    if (auto h = Current()) h->HidenBanner();
}
void CallNative::ShowInterstitial() {
    if (auto h = Current()) h->ShowAd();
}
void CallNative::ShowReward() {
    if (auto h = Current()) h->ShowReward();
}
void CallNative::ShowCustomHeroReward() {
    if (auto h = Current()) h->ShowCustomHeroReward();
}
void CallNative::JumpQQ() {
    if (auto h = Current()) h->JumpQQ();
}
void CallNative::PriviceDialig() {
    if (auto h = Current()) h->PriviceAndroid();
}
void CallNative::LoginOut() {
    if (auto h = Current()) h->LoginOutAndroid();
}
bool CallNative::HasAccounts() {
    auto h = Current();
    return h && h->HasAccounts();
}

void CallNative::DeliverToPanel(const std::string& panel, const std::string& method) {
    // The strings are captured by value because the call runs later. The panel is looked up at
    // that time, so one closed in between is not found.
    engine::MainThread::Post([panel, method] {
        if (engine::GameObject* o = engine::Engine::Get().Find(panel)) o->SendMessage(method);
    });
}
