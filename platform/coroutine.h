#pragma once
// The standard coroutine names. The browser build's standard library (Emscripten 3.1.6's libc++)
// has them only in std::experimental; this brings them into std there, and nothing else.
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
