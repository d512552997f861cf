#pragma once

namespace engine {

// Whether this build can start threads of its own. The browser build has none (a page's threads
// need cross-origin isolation, which a phone on a local address never gets), so work that would
// go to a thread runs on the main one there, where it was asked for.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kThreadsAvailable = false;
#else
inline constexpr bool kThreadsAvailable = true;
#endif

}  // namespace engine
