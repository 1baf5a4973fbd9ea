#pragma once
// Base of scene objects and components: a liveness token that weak references watch, so a
// callback or routine can tell that what it points at is gone.

#include <memory>

namespace engine {

class Object {
  public:
    Object() : token_(std::make_shared<char>(0)) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    // True from Destroy() on, until the object is freed at the end of the frame.
    bool IsDestroyed() const { return destroyed_; }

    std::weak_ptr<char> Token() const { return token_; }

  protected:
    friend class Engine;
    bool destroyed_ = false;

  private:
    std::shared_ptr<char> token_;
};

// A reference that becomes null once its object is freed (and reports a destroyed object as
// gone as soon as Destroy() is called).
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p) {
        if (p) token_ = static_cast<const Object*>(p)->Token();
    }

    T* Get() const {
        if (!ptr_ || token_.expired()) return nullptr;
        if (static_cast<const Object*>(ptr_)->IsDestroyed()) return nullptr;
        return ptr_;
    }
    // Like Get() but still returns an object that is destroyed and not yet freed.
    T* GetEvenIfDestroyed() const { return (!ptr_ || token_.expired()) ? nullptr : ptr_; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return ptr_ == o.ptr_; }
    void Reset() {
        ptr_ = nullptr;
        token_.reset();
    }

  private:
    T* ptr_ = nullptr;
    std::weak_ptr<char> token_;
};

}  // namespace engine
