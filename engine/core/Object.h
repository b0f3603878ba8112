#pragma once

#include <memory>
#include <string>

namespace engine {

// Base of everything that lives in a scene. The life token lets Ref<T> tell, without
// touching freed memory, that its target has gone.
class Object {
  public:
    Object() : lifeToken_(std::make_shared<char>(0)) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    // True from the Destroy request until the object is freed at the frame's end.
    bool IsDestroying() const { return destroying_; }
    std::weak_ptr<char> LifeToken() const { return lifeToken_; }

  protected:
    friend class SceneManager;
    bool destroying_ = false;

  private:
    std::shared_ptr<char> lifeToken_;
};

// A reference that reads absent once its object has been destroyed.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : ptr_(object) {
        if (object)
            token_ = static_cast<const Object*>(object)->LifeToken();
    }
    template <class U>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}

    T* Get() const { return token_.expired() ? nullptr : ptr_; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }
    void Reset() {
        ptr_ = nullptr;
        token_.reset();
    }

  private:
    T* ptr_ = nullptr;
    std::weak_ptr<char> token_;
};

}  // namespace engine
