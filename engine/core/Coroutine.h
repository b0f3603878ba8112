#pragma once

// C++20 coroutines. libc++ 13 (the browser build's) has them only as the Coroutines TS,
// in std::experimental; the names the engine uses are brought into std here.
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
