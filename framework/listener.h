#pragma once
// A listener: a receiving object and one of its operations. Two listeners are equal when both
// parts are equal, so a screen removes a listener by building an equal one:
//
//     auto l = Listener<int>::Of(this, &GamePanel::RefreshData);
//
// A listener whose object is a scene component that has been freed is not called.

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>

#include "engine/core/object.h"

template <class... Args>
class Listener {
  public:
    using Fn = std::function<void(Args...)>;

    Listener() = default;

    // A member function of `obj`.
    template <class C, class M>
    requires std::is_member_function_pointer_v<M>
    static Listener Of(C* obj, M method) {
        static_assert(sizeof(M) <= 16, "member function pointer too large");
        Listener l;
        l.target_ = obj;
        l.type_ = std::type_index(typeid(M));
        std::memcpy(l.method_.data(), &method, sizeof(M));
        if constexpr (std::is_base_of_v<engine::Object, C>) {
            std::weak_ptr<char> token = static_cast<const engine::Object*>(obj)->Token();
            l.fn_ = [obj, method, token](Args... a) {
                if (!token.expired()) (obj->*method)(a...);
            };
        } else {
            l.fn_ = [obj, method](Args... a) { (obj->*method)(a...); };
        }
        return l;
    }
    // A free function.
    static Listener Of(void (*fn)(Args...)) {
        Listener l;
        l.type_ = std::type_index(typeid(fn));
        std::memcpy(l.method_.data(), &fn, sizeof(fn));
        l.fn_ = fn;
        return l;
    }
    // Any callable, with an identity given by an owner and a key.
    // Moved from, not copied: clang-tidy 14 misreads std::move inside a template.
    // NOLINTNEXTLINE(performance-unnecessary-value-param)
    static Listener Make(const void* owner, std::string key, Fn fn) {
        Listener l;
        l.target_ = owner;
        l.key_ = std::move(key);
        l.fn_ = std::move(fn);
        return l;
    }

    void operator()(Args... a) const {
        if (fn_) fn_(a...);
    }
    explicit operator bool() const { return static_cast<bool>(fn_); }
    bool operator==(const Listener& o) const {
        return target_ == o.target_ && type_ == o.type_ && key_ == o.key_ && method_ == o.method_;
    }

  private:
    const void* target_ = nullptr;
    std::type_index type_ = std::type_index(typeid(void));
    std::array<unsigned char, 16> method_{};
    std::string key_;
    Fn fn_;
};
