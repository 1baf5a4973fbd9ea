#pragma once
// Process-wide lazy singletons. `BaseManager<T>::GetInstance()` makes the one T on first use (by
// its parameterless constructor) and returns it afterwards. Managers used by worker threads are
// created on the main thread first; creation is still guarded, so a race cannot make two.

#include <functional>
#include <memory>
#include <mutex>

class ManagerRegistry {
  public:
    // Called by BaseManager when it makes an instance: how to drop it again.
    static void Add(std::function<void()> reset);
    // Drops every manager made so far, newest first (tests start each case from nothing).
    static void ResetAll();
};

template <class T>
class BaseManager {
  public:
    static T& GetInstance() {
        std::lock_guard lock(Mutex());
        auto& slot = Slot();
        if (!slot) {
            slot.reset(new T());
            ManagerRegistry::Add([] {
                std::unique_ptr<T> old;
                {
                    std::lock_guard l(Mutex());
                    old.swap(Slot());
                }
            });
        }
        return *slot;
    }
    static bool HasInstance() {
        std::lock_guard lock(Mutex());
        return Slot() != nullptr;
    }

  protected:
    BaseManager() = default;

  private:
    // Never destroyed at exit: other singletons may already be gone by then.
    static std::unique_ptr<T>& Slot() {
        static auto* slot = new std::unique_ptr<T>();
        return *slot;
    }
    static std::recursive_mutex& Mutex() {
        static auto* m = new std::recursive_mutex();
        return *m;
    }
};
