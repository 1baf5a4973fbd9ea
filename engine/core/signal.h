#pragma once
// A list of callbacks, called in the order they were added. A callback added or removed while
// the list is being called takes part from the next call on.

#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class Signal {
  public:
    using Fn = std::function<void(Args...)>;

    // Returns an id for RemoveListener.
    int AddListener(Fn fn) {
        int id = ++lastId_;
        items_.push_back({id, std::move(fn)});
        return id;
    }
    void RemoveListener(int id) {
        for (auto it = items_.begin(); it != items_.end(); ++it)
            if (it->first == id) {
                items_.erase(it);
                return;
            }
    }
    void RemoveAllListeners() { items_.clear(); }
    size_t Count() const { return items_.size(); }

    void Invoke(Args... args) const {
        auto snapshot = items_;
        for (auto& item : snapshot)
            if (item.second) item.second(args...);
    }

  private:
    std::vector<std::pair<int, Fn>> items_;
    int lastId_ = 0;
};

}  // namespace engine
