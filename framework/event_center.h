#pragma once
// The bus of named events (the names are the constants of framework/event_names.h). A screen adds
// its listeners when it is created and removes them, with equal listeners, when it is destroyed.
// Rules:
//   - add: appended to the name's list (the same listener may be there more than once);
//   - remove: the last equal listener is taken out; the entry stays, also when empty;
//   - trigger: every listener of the list as it stood when the trigger began, in the order they
//     were added; names nobody registered do nothing.
// Each name has one payload kind for all its uses (none, or one type T). Using a name with
// another kind is a programming error: debug builds report it and stop; release builds ignore
// the call. Main thread only.

#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/thread/main_thread.h"
#include "framework/base_manager.h"
#include "framework/event_names.h"
#include "framework/listener.h"

class IEventInfo {
  public:
    virtual ~IEventInfo() = default;
    virtual std::type_index PayloadType() const = 0;
    virtual size_t Count() const = 0;
};

template <class... T>
class EventInfo : public IEventInfo {
  public:
    explicit EventInfo(Listener<T...> action) { actions.push_back(std::move(action)); }
    std::type_index PayloadType() const override {
        if constexpr (sizeof...(T) == 0)
            return std::type_index(typeid(void));
        else
            return std::type_index(typeid(std::tuple<T...>));
    }
    size_t Count() const override { return actions.size(); }
    std::vector<Listener<T...>> actions;
};

class EventCenter : public BaseManager<EventCenter> {
  public:
    template <class... T>
    void AddEventListener(const EventName& name, Listener<T...> action) {
        TAVROSK_ASSERT_MAIN_THREAD();
        auto it = eventDic.find(Key(name));
        if (it == eventDic.end()) {
            eventDic.emplace(Key(name), std::make_unique<EventInfo<T...>>(std::move(action)));
            return;
        }
        if (auto* info = Kind<T...>(Key(name), *it->second))
            info->actions.push_back(std::move(action));
    }
    template <class... T>
    void RemoveEventListener(const EventName& name, const Listener<T...>& action) {
        TAVROSK_ASSERT_MAIN_THREAD();
        auto it = eventDic.find(Key(name));
        if (it == eventDic.end()) return;
        auto* info = Kind<T...>(Key(name), *it->second);
        if (!info) return;
        auto& list = info->actions;
        for (auto r = list.rbegin(); r != list.rend(); ++r)
            if (*r == action) {
                list.erase(std::next(r).base());
                return;
            }
    }
    void EventTrigger(const EventName& name) { Trigger<>(name); }
    template <class T>
    void EventTrigger(const EventName& name, T info) {
        Trigger<T>(name, std::move(info));
    }

    // Member-function forms: AddEventListener(events::GAME_REFRESH, this, &GamePanel::RefreshData).
    template <class C, class P>
    void AddEventListener(const EventName& name, C* obj, void (C::*m)(P)) {
        AddEventListener(name, Listener<std::decay_t<P>>::Of(obj, m));
    }
    template <class C>
    void AddEventListener(const EventName& name, C* obj, void (C::*m)()) {
        AddEventListener(name, Listener<>::Of(obj, m));
    }
    template <class C, class P>
    void RemoveEventListener(const EventName& name, C* obj, void (C::*m)(P)) {
        RemoveEventListener(name, Listener<std::decay_t<P>>::Of(obj, m));
    }
    template <class C>
    void RemoveEventListener(const EventName& name, C* obj, void (C::*m)()) {
        RemoveEventListener(name, Listener<>::Of(obj, m));
    }

    // Empties the table.
    void Clear();
    // Listeners registered under the name (0 when unknown).
    size_t ListenerCount(const EventName& name) const;
    bool HasEntry(const EventName& name) const { return eventDic.count(Key(name)) > 0; }

  private:
    friend class BaseManager<EventCenter>;
    EventCenter() = default;

    template <class... T>
    EventInfo<T...>* Kind(const std::string& name, IEventInfo& entry) {
        auto* info = dynamic_cast<EventInfo<T...>*>(&entry);
        if (!info) ReportMismatch(name);
        return info;
    }
    static std::string Key(const EventName& name) { return std::string(name.View()); }
    template <class... T>
    void Trigger(const EventName& name, T... payload) {
        TAVROSK_ASSERT_MAIN_THREAD();
        auto it = eventDic.find(Key(name));
        if (it == eventDic.end()) return;
        auto* info = Kind<T...>(Key(name), *it->second);
        if (!info || info->actions.empty()) return;
        auto snapshot = info->actions;  // changes during the trigger count from the next one
        for (const auto& action : snapshot) action(payload...);
    }
    static void ReportMismatch(const std::string& name);

    std::unordered_map<std::string, std::unique_ptr<IEventInfo>> eventDic;
};
