// Symbol visibility of the object library: everything declared with DDLIB_API
// is part of the shared library's interface, on every platform.
#pragma once

#if defined(_WIN32)
#if defined(DDLIB_BUILDING)
#define DDLIB_API __declspec(dllexport)
#else
#define DDLIB_API __declspec(dllimport)
#endif
#else
#define DDLIB_API __attribute__((visibility("default")))
#endif
