/*
 * Puts update listeners and routines on one scene object, created at first need and kept across
 * scene changes.
 */
#include "framework/mono_mgr.h"

#include "engine/core/engine.h"

void MonoController::Update(double) {
    // A listener may add or remove listeners while it runs; the copy keeps the loop valid, and
    // changes count from the next frame.
    auto snapshot = updateListeners;
    for (const auto& l : snapshot) l();
}

MonoController* MonoMgr::Controller() {
    if (!controller_.Get()) {
        engine::GameObject* o = engine::GameObject::Create("MonoController");
        o->dontDestroyOnLoad = true;
        controller_ = o->AddComponent<MonoController>();
    }
    return controller_.Get();
}

void MonoMgr::AddUpdateListener(Listener<> fun) {
    TAVROSK_ASSERT_MAIN_THREAD();
    Controller()->updateListeners.push_back(std::move(fun));
}

void MonoMgr::RemoveUpdateListener(const Listener<>& fun) {
    TAVROSK_ASSERT_MAIN_THREAD();
    auto& list = Controller()->updateListeners;
    for (auto r = list.rbegin(); r != list.rend(); ++r)
        if (*r == fun) {
            // A reverse iterator's base lies one element further on, so step first to erase the
            // match itself.
            list.erase(std::next(r).base());
            return;
        }
}

engine::RoutineHandle MonoMgr::StartCoroutine(engine::Routine routine) {
    TAVROSK_ASSERT_MAIN_THREAD();
    return Controller()->StartCoroutine(std::move(routine));
}

void MonoMgr::StopCoroutine(engine::RoutineHandle handle) {
    engine::Engine::Get().Routines().Stop(handle);
}
