/*
 * Holds a copyable callable in a fixed buffer when it fits and behind a heap pointer when it does
 * not, hiding its type behind a static table of functions. Construction places the target in
 * storage_ and then points ops_ at the table for that type; calls, copies, moves and destruction
 * go through the table. A null ops_ means empty, and the bytes of storage_ then mean nothing. A
 * move hands the target over and nulls the source's ops_, so the target is not destroyed twice.
 */
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

namespace engine {

// Declared without a body, so a Signature that is not of the form R(Args...) does not compile.
template <class Signature, std::size_t Room = 48>
class InlineFunction;

namespace inline_function_detail {
template <class T>
struct IsInlineFunction : std::false_type {};
template <class S, std::size_t N>
struct IsInlineFunction<InlineFunction<S, N>> : std::true_type {};
template <class T>
struct IsStdFunction : std::false_type {};
template <class S>
struct IsStdFunction<std::function<S>> : std::true_type {};
}  // namespace inline_function_detail

// A copyable callable like std::function, but one whose target up to Room bytes lives
// inside the object: a lambda capturing a few references or an object and a member
// pointer costs no heap. Larger targets, or ones that may throw when moved, go to the
// heap as std::function's do. Calling an empty one throws std::bad_function_call.
template <class R, class... Args, std::size_t Room>
class InlineFunction<R(Args...), Room> {
  public:
    InlineFunction() noexcept = default;
    InlineFunction(std::nullptr_t) noexcept {}

    // Excluding InlineFunction itself keeps this template from taking copies and moves of the same
    // type away from the constructors below. The target must be copyable even if the wrapper is
    // never copied, because its table holds a copy function.
    template <class F, class D = std::decay_t<F>,
              class = std::enable_if_t<!std::is_same_v<D, InlineFunction> &&
                                       std::is_copy_constructible_v<D> &&
                                       std::is_invocable_r_v<R, D&, Args...>>>
    InlineFunction(F&& f) {
        // A null pointer or an empty wrapper gives an empty object, so the bool test is false and
        // a call throws here instead of reaching a null target.
        if constexpr (std::is_pointer_v<D> || std::is_member_pointer_v<D> ||
                      inline_function_detail::IsStdFunction<D>::value ||
                      inline_function_detail::IsInlineFunction<D>::value) {
            if (!f)
                return;
        }
        Emplace<D>(std::forward<F>(f));
    }

    InlineFunction(const InlineFunction& other) {
        if (other.ops_) {
            other.ops_->copy(other.storage_, storage_);
            ops_ = other.ops_;
        }
    }
    InlineFunction(InlineFunction&& other) noexcept {
        if (other.ops_) {
            other.ops_->move(other.storage_, storage_);
            ops_ = std::exchange(other.ops_, nullptr);
        }
    }
    ~InlineFunction() { Reset(); }

    InlineFunction& operator=(const InlineFunction& other) {
        // The copy is made before the current target is touched, so a copy that throws leaves this
        // object as it was. The old target dies with the temporary.
        if (this != &other)
            InlineFunction(other).swap(*this);
        return *this;
    }
    InlineFunction& operator=(InlineFunction&& other) noexcept {
        if (this != &other) {
            Reset();
            if (other.ops_) {
                other.ops_->move(other.storage_, storage_);
                ops_ = std::exchange(other.ops_, nullptr);
            }
        }
        return *this;
    }
    InlineFunction& operator=(std::nullptr_t) noexcept {
        Reset();
        return *this;
    }
    template <class F, class D = std::decay_t<F>,
              class = std::enable_if_t<!std::is_same_v<D, InlineFunction> &&
                                       std::is_copy_constructible_v<D> &&
                                       std::is_invocable_r_v<R, D&, Args...>>>
    InlineFunction& operator=(F&& f) {
        InlineFunction(std::forward<F>(f)).swap(*this);
        return *this;
    }

    void swap(InlineFunction& other) noexcept {
        if (this == &other)
            return;
        // Inline targets may not survive a plain byte swap, so both go through their move
        // functions, with tmp as the third place.
        InlineFunction tmp(std::move(other));
        other = std::move(*this);
        *this = std::move(tmp);
    }

    explicit operator bool() const noexcept { return ops_ != nullptr; }
    friend bool operator==(const InlineFunction& f, std::nullptr_t) noexcept { return !f; }

    // The target is called as a non-const D&, so a mutable lambda can change its captures even
    // through a const wrapper.
    R operator()(Args... args) const {
        if (!ops_)
            throw std::bad_function_call();
        return ops_->invoke(const_cast<unsigned char*>(storage_), std::forward<Args>(args)...);
    }

    // Whether the target sits in the object (true for an empty one); for tests.
    bool IsInline() const noexcept { return !ops_ || ops_->isInline; }

  private:
    struct Ops {
        R (*invoke)(void* storage, Args&&... args);
        void (*copy)(const void* from, void* to);
        void (*move)(void* from, void* to) noexcept;  // leaves from empty of its target
        void (*destroy)(void* storage) noexcept;
        bool isInline;
    };

    // With Room 48, a 48-byte lambda stays inline and a 56-byte one goes to the heap. Requiring a
    // move that cannot throw is what lets the move operations and swap be noexcept.
    template <class D>
    static constexpr bool kFits =
        sizeof(D) <= Room &&
        alignof(D) <= alignof(std::max_align_t) && std::is_nothrow_move_constructible_v<D>;

    // D must be the type that was stored: the same kFits test that chose the layout decides
    // whether storage holds a D or a pointer to one.
    template <class D>
    static D& Target(void* storage) {
        if constexpr (kFits<D>)
            return *std::launder(reinterpret_cast<D*>(storage));
        else
            return **std::launder(reinterpret_cast<D**>(storage));
    }

    template <class D>
    static constexpr Ops kOps = {
        [](void* s, Args&&... args) -> R {
            if constexpr (std::is_void_v<R>)
                std::invoke(Target<D>(s), std::forward<Args>(args)...);
            else
                return std::invoke(Target<D>(s), std::forward<Args>(args)...);
        },
        [](const void* from, void* to) {
            const D& source = Target<D>(const_cast<void*>(from));
            if constexpr (kFits<D>)
                ::new (to) D(source);
            else
                ::new (to) D*(new D(source));
        },
        [](void* from, void* to) noexcept {
            // An inline target is moved and its remains destroyed; a heap target just changes
            // hands by pointer. Either way the caller must clear the source's ops_ without calling
            // destroy.
            if constexpr (kFits<D>) {
                D& source = Target<D>(from);
                ::new (to) D(std::move(source));
                source.~D();
            } else {
                ::new (to) D*(*std::launder(reinterpret_cast<D**>(from)));
            }
        },
        [](void* s) noexcept {
            if constexpr (kFits<D>)
                Target<D>(s).~D();
            else
                delete &Target<D>(s);
        },
        kFits<D>,
    };

    template <class D, class F>
    void Emplace(F&& f) {
        if constexpr (kFits<D>)
            ::new (static_cast<void*>(storage_)) D(std::forward<F>(f));
        else
            ::new (static_cast<void*>(storage_)) D*(new D(std::forward<F>(f)));
        ops_ = &kOps<D>;
    }

    // Clears ops_ before destroying, so a target whose destructor looks back at this object finds
    // it empty.
    void Reset() noexcept {
        if (ops_)
            std::exchange(ops_, nullptr)->destroy(storage_);
    }

    // Never smaller than a pointer, since a heap target needs room for one even when Room is, say,
    // 4.
    alignas(std::max_align_t) unsigned char storage_[Room < sizeof(void*) ? sizeof(void*) : Room];
    const Ops* ops_ = nullptr;
};

}  // namespace engine
