/*
 * Checks a copyable callable wrapper that stores small targets inside itself and others elsewhere.
 * The targets capture a shared_ptr token, so its use count tells how many captures are alive after
 * each copy, move, assignment or reset. One table of targets goes through one common sequence,
 * which holds both kinds of storage to the same behaviour. Swapping, empty targets and argument
 * passing have tests of their own.
 */
#include <array>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "engine/core/InlineFunction.h"

using engine::InlineFunction;

namespace {

using IntFn = InlineFunction<int(int)>;

struct Counter {
    int base = 0;
    int Add(int v) { return base + v; }
};

// A target whose move may throw must not be kept inline: moving the function is noexcept.
struct ThrowingMove {
    int bias = 0;
    ThrowingMove() = default;
    ThrowingMove(const ThrowingMove&) = default;
    // A lambda that captures this type gets a move constructor that may throw as well, and that
    // alone must keep it out of the inline room, however small it is.
    ThrowingMove(ThrowingMove&& o) noexcept(false) : bias(o.bias) {}
    int operator()(int v) const { return v + bias; }
};

struct Case {
    const char* name;
    // Takes the token by value, so once make has returned only the capture inside the function
    // still shares it with the caller.
    std::function<IntFn(std::shared_ptr<int>)> make;  // the target holds the token
    bool inlined;
};

// Every target adds its own number to the argument; the token tracks the capture's life.
const Case kCases[] = {
    {"small lambda", [](std::shared_ptr<int> t) { return IntFn([t](int v) { return v + *t; }); },
     true},
    {"object and member pointer",
     [](std::shared_ptr<int> t) {
         // Static because the function keeps only the address of c, which must stay valid after
         // this maker returns.
         static Counter c{7};
         int (Counter::*m)(int) = &Counter::Add;
         // Add gives 7 + v, and taking 7 off again leaves v + *t, the result the common checks
         // expect. An object pointer, a member pointer and a token are together the largest
         // capture here that must still fit.
         return IntFn([obj = &c, m, t](int v) { return (obj->*m)(v)-7 + *t; });
     },
     true},
    {"capture just over the room",
     [](std::shared_ptr<int> t) {
         std::array<char, 40> pad{};
         // With common 64-bit sizes this is 16 bytes of token and 40 of padding, 56 in all,
         // against 40 for the member pointer case above.
         return IntFn([t, pad](int v) { return v + *t + pad[0]; });
     },
     false},
    {"throwing move",
     [](std::shared_ptr<int> t) {
         ThrowingMove f;
         f.bias = *t;
         // Smaller than the member pointer case that fits, so size cannot be the reason this one
         // is kept outside.
         return IntFn([f, t](int v) { return f(v); });
     },
     false},
    {"std::function inside",
     [](std::shared_ptr<int> t) {
         // The wrapper holds the std::function as its target, so inline speaks of that object and
         // not of where std::function keeps its own capture.
         return IntFn(std::function<int(int)>([t](int v) { return v + *t; }));
     },
     true},
};

TEST(InlineFunctionTest, CopiesMovesAndLifetimes) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // The token holds 5, so each target returns its argument plus 5: f(1) is 6, copy(2) is 7
        // and moved(3) is 8.
        auto token = std::make_shared<int>(5);
        {
            IntFn f = c.make(token);
            EXPECT_EQ(f.IsInline(), c.inlined);
            EXPECT_EQ(f(1), 6);
            // The later counts are checked relative to this baseline, which covers the local token
            // and the capture in f.
            const long held = token.use_count();
            ASSERT_GT(held, 1);

            IntFn copy = f;  // a second capture
            EXPECT_EQ(token.use_count(), held + 1);
            EXPECT_EQ(copy(2), 7);
            EXPECT_EQ(f(2), 7);

            IntFn moved = std::move(copy);  // the capture changes hands, no new one
            EXPECT_EQ(token.use_count(), held + 1);
            EXPECT_FALSE(copy);
            EXPECT_EQ(moved(3), 8);

            IntFn assigned;
            // Now f, moved and assigned each own a capture, hence held + 2. Replacing the target
            // of assigned and then clearing moved each give one back.
            assigned = moved;
            EXPECT_EQ(token.use_count(), held + 2);
            assigned = [](int v) { return -v; };  // the old target is destroyed
            EXPECT_EQ(token.use_count(), held + 1);
            EXPECT_EQ(assigned(3), -3);

            moved = nullptr;
            EXPECT_EQ(token.use_count(), held);
            // Assigning through a reference avoids the compiler warning that a plain f = f can
            // raise.
            const IntFn& self = f;
            f = self;  // self-assignment keeps the target
            EXPECT_EQ(f(0), 5);
        }
        // The block has ended and taken all the functions with it, so only the local token may be
        // left.
        EXPECT_EQ(token.use_count(), 1) << "a capture outlived its function";
    }
}

TEST(InlineFunctionTest, SwapAcrossStorageKinds) {
    auto small = std::make_shared<int>(1);
    auto large = std::make_shared<int>(100);
    std::array<char, 64> pad{};
    IntFn a([small](int v) { return v + *small; });
    IntFn b([large, pad](int v) { return v + *large + pad[0]; });
    ASSERT_TRUE(a.IsInline());
    ASSERT_FALSE(b.IsInline());
    // One target lives inside its function and the other does not, so exchanging pointers is not
    // enough: the inline target has to be moved across, and IsInline has to change sides with it.
    a.swap(b);
    EXPECT_EQ(a(0), 100);
    EXPECT_EQ(b(0), 1);
    EXPECT_FALSE(a.IsInline());
    EXPECT_TRUE(b.IsInline());
    // Two owners each, the local pointer and one capture, so the swap left no stray copy behind.
    EXPECT_EQ(small.use_count(), 2);
    EXPECT_EQ(large.use_count(), 2);
    IntFn empty;
    // Swapping with an empty function must hand over the target and leave the other side empty: 1
    // + 100 + 0 is 101.
    empty.swap(a);
    EXPECT_FALSE(a);
    EXPECT_EQ(empty(1), 101);
}

TEST(InlineFunctionTest, EmptyTargetsAndCalls) {
    // A null function pointer and an empty std::function are objects that could be stored like
    // others. They must make an empty function instead, so that the bool test is false and a call
    // throws rather than jumping through null.
    int (*none)(int) = nullptr;
    const InlineFunction<int(int)> fromNullPointer(none);
    const InlineFunction<int(int)> fromEmptyStd{std::function<int(int)>()};
    const InlineFunction<int(int)> fromNull(nullptr);
    for (const IntFn* f : {&fromNullPointer, &fromEmptyStd, &fromNull}) {
        EXPECT_FALSE(*f);
        EXPECT_TRUE(*f == nullptr);
        EXPECT_THROW((*f)(1), std::bad_function_call);
    }
    int (*twice)(int) = [](int v) { return 2 * v; };
    EXPECT_EQ(IntFn(twice)(4), 8);
}

TEST(InlineFunctionTest, ArgumentsAreForwarded) {
    // References reach the target as themselves; by-value move-only arguments move through.
    InlineFunction<void(std::string&)> append([](std::string& s) { s += "!"; });
    std::string text = "hi";
    append(text);
    EXPECT_EQ(text, "hi!");

    InlineFunction<int(std::unique_ptr<int>)> take([](std::unique_ptr<int> p) { return *p; });
    EXPECT_EQ(take(std::make_unique<int>(9)), 9);

    // A target with state keeps it between calls, like std::function's.
    InlineFunction<int()> next([n = 0]() mutable { return ++n; });
    // Brings the captured n to 1. The second call returns 2 only if both calls work on the same
    // stored lambda and not on a copy.
    next();
    EXPECT_EQ(next(), 2);
    // A target returning another convertible type.
    InlineFunction<double(int)> half([](int v) { return v / 2.0f; });
    // 1.5 is exact in float as well as in double, so the conversion of the result loses nothing.
    EXPECT_DOUBLE_EQ(half(3), 1.5);
}

}  // namespace
