#pragma once
// The per-frame host for code that is not a component: update listeners called every frame, and
// waiting routines that belong to no screen. Both live on one persistent scene object.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "framework/base_manager.h"
#include "framework/listener.h"

class MonoController : public engine::Component {
  public:
    std::vector<Listener<>> updateListeners;
    void Update(double dt) override;
    bool WantsFrames() const override { return !updateListeners.empty(); }
};

class MonoMgr : public BaseManager<MonoMgr> {
  public:
    void AddUpdateListener(Listener<> fun);
    // Takes out the last listener equal to `fun`.
    void RemoveUpdateListener(const Listener<>& fun);
    engine::RoutineHandle StartCoroutine(engine::Routine routine);
    void StopCoroutine(engine::RoutineHandle handle);
    MonoController* Controller();

  private:
    friend class BaseManager<MonoMgr>;
    MonoMgr() = default;
    engine::Ref<MonoController> controller_;
};
