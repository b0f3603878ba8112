#pragma once

#include <cstddef>
#include <type_traits>
#include <typeinfo>

#include "engine/core/Object.h"

namespace engine {

namespace detail {

template <class P>
struct RequiredPointee;
template <class T>
struct RequiredPointee<T*> {
    using type = T;
    static T* Get(T* p) { return p; }
};
template <class T>
struct RequiredPointee<Ref<T>> {
    using type = T;
    static T* Get(const Ref<T>& r) { return r.Get(); }
};

// Throws std::invalid_argument naming the type: a builder handed null where a component
// cannot do without the reference. Takes the pointer's type, which an incomplete class has.
[[noreturn]] void NullRequiredReference(const std::type_info& pointer);

}  // namespace detail

// A reference a component is built with and cannot work without: `Required<Node*>` holds a
// plain pointer, `Required<Ref<Node>>` a weak one (it reads null once the object is gone, as
// in a scene being torn down). It has no default and takes no null, so a component's Refs
// struct that leaves one out does not compile, and a null handed in at run time throws at
// the builder rather than surfacing later as a component that quietly does nothing.
template <class P>
class Required {
  public:
    using element_type = typename detail::RequiredPointee<P>::type;

    template <class U>
    requires std::is_convertible_v<U*, element_type*> Required(U* object)
        : held_(static_cast<element_type*>(object)) {
        if (!object)
            detail::NullRequiredReference(typeid(element_type*));
    }
    template <class U>
    requires std::is_convertible_v<U*, element_type*> Required(const Ref<U>& object)
        : Required(object.Get()) {}
    Required(std::nullptr_t) = delete;

    element_type* Get() const { return detail::RequiredPointee<P>::Get(held_); }
    element_type* operator->() const { return Get(); }
    element_type& operator*() const { return *Get(); }
    operator element_type*() const { return Get(); }
    // A weak one passes on as the weak reference it holds.
    operator const P&() const requires(!std::is_pointer_v<P>) { return held_; }

  private:
    P held_;
};

}  // namespace engine
