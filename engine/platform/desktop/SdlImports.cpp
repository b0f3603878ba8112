// The SDL functions the engine and its debug GUI call, each a stub that finds the real
// function in the lazily opened SDL library on its first call. Window::Open loads the
// library first and turns a missing one into its usual message. A function newly used
// from SDL needs its line here (the link fails until it has one).
#include <SDL.h>

#include "engine/platform/desktop/LazyLibrary.h"

namespace engine {
LazyLibrary& SdlLibrary() {
    static LazyLibrary library("SDL 2", {"libSDL2-2.0.so.0", "libSDL2-2.0.so"});
    return library;
}
}  // namespace engine

#define VELMORA_SDL_IMPORT(ret, name, params, args)                                \
    extern "C" ret name params {                                                   \
        static const auto real =                                                   \
            reinterpret_cast<decltype(&name)>(engine::SdlLibrary().Symbol(#name)); \
        return real args;                                                          \
    }

// Questions about state SDL only has once something started it: answered without
// loading SDL while nothing has, so asking headless (the window size, say) costs nothing.
#define VELMORA_SDL_QUERY(ret, name, params, args, unloaded)                       \
    extern "C" ret name params {                                                   \
        if (!engine::SdlLibrary().Loaded())                                        \
            return unloaded;                                                       \
        static const auto real =                                                   \
            reinterpret_cast<decltype(&name)>(engine::SdlLibrary().Symbol(#name)); \
        return real args;                                                          \
    }

// clang-format off
VELMORA_SDL_IMPORT(void, SDL_AddEventWatch, (SDL_EventFilter filter, void *userdata), (filter, userdata))
VELMORA_SDL_IMPORT(int, SDL_CaptureMouse, (SDL_bool enabled), (enabled))
VELMORA_SDL_IMPORT(SDL_Cursor *, SDL_CreateSystemCursor, (SDL_SystemCursor id), (id))
VELMORA_SDL_IMPORT(SDL_Window *, SDL_CreateWindow, (const char *title, int x, int y, int w, int h, Uint32 flags), (title, x, y, w, h, flags))
VELMORA_SDL_IMPORT(void, SDL_DelEventWatch, (SDL_EventFilter filter, void *userdata), (filter, userdata))
VELMORA_SDL_IMPORT(void, SDL_DestroyWindow, (SDL_Window * window), (window))
VELMORA_SDL_IMPORT(void, SDL_DisableScreenSaver, (void), ())
VELMORA_SDL_IMPORT(void, SDL_EnableScreenSaver, (void), ())
VELMORA_SDL_IMPORT(void, SDL_FreeCursor, (SDL_Cursor * cursor), (cursor))
VELMORA_SDL_IMPORT(SDL_GLContext, SDL_GL_CreateContext, (SDL_Window * window), (window))
VELMORA_SDL_IMPORT(void, SDL_GL_DeleteContext, (SDL_GLContext context), (context))
VELMORA_SDL_QUERY(SDL_GLContext, SDL_GL_GetCurrentContext, (void), (), nullptr)
VELMORA_SDL_QUERY(SDL_Window*, SDL_GL_GetCurrentWindow, (void), (), nullptr)
VELMORA_SDL_IMPORT(void, SDL_GL_GetDrawableSize, (SDL_Window * window, int *w, int *h), (window, w, h))
VELMORA_SDL_IMPORT(int, SDL_GL_MakeCurrent, (SDL_Window * window, SDL_GLContext context), (window, context))
VELMORA_SDL_IMPORT(int, SDL_GL_SetAttribute, (SDL_GLattr attr, int value), (attr, value))
VELMORA_SDL_IMPORT(int, SDL_GL_SetSwapInterval, (int interval), (interval))
VELMORA_SDL_IMPORT(void, SDL_GL_SwapWindow, (SDL_Window * window), (window))
VELMORA_SDL_IMPORT(Sint16, SDL_GameControllerGetAxis, (SDL_GameController *gamecontroller, SDL_GameControllerAxis axis), (gamecontroller, axis))
VELMORA_SDL_IMPORT(Uint8, SDL_GameControllerGetButton, (SDL_GameController *gamecontroller, SDL_GameControllerButton button), (gamecontroller, button))
VELMORA_SDL_IMPORT(SDL_GameController *, SDL_GameControllerOpen, (int joystick_index), (joystick_index))
VELMORA_SDL_IMPORT(char *, SDL_GetClipboardText, (void), ())
VELMORA_SDL_IMPORT(const char *, SDL_GetCurrentVideoDriver, (void), ())
VELMORA_SDL_IMPORT(const char *, SDL_GetError, (void), ())
VELMORA_SDL_IMPORT(Uint32, SDL_GetGlobalMouseState, (int *x, int *y), (x, y))
VELMORA_SDL_IMPORT(SDL_Window *, SDL_GetKeyboardFocus, (void), ())
VELMORA_SDL_IMPORT(SDL_Keymod, SDL_GetModState, (void), ())
VELMORA_SDL_IMPORT(SDL_Window *, SDL_GetMouseFocus, (void), ())
VELMORA_SDL_IMPORT(Uint32, SDL_GetMouseState, (int *x, int *y), (x, y))
VELMORA_SDL_IMPORT(Uint64, SDL_GetPerformanceCounter, (void), ())
VELMORA_SDL_IMPORT(Uint64, SDL_GetPerformanceFrequency, (void), ())
VELMORA_SDL_IMPORT(Uint32, SDL_GetWindowFlags, (SDL_Window * window), (window))
VELMORA_SDL_IMPORT(void, SDL_GetWindowPosition, (SDL_Window * window, int *x, int *y), (window, x, y))
VELMORA_SDL_IMPORT(void, SDL_GetWindowSize, (SDL_Window * window, int *w, int *h), (window, w, h))
VELMORA_SDL_IMPORT(int, SDL_InitSubSystem, (Uint32 flags), (flags))
VELMORA_SDL_IMPORT(int, SDL_PollEvent, (SDL_Event * event), (event))
VELMORA_SDL_IMPORT(void, SDL_QuitSubSystem, (Uint32 flags), (flags))
VELMORA_SDL_IMPORT(int, SDL_SetClipboardText, (const char *text), (text))
VELMORA_SDL_IMPORT(void, SDL_SetCursor, (SDL_Cursor * cursor), (cursor))
VELMORA_SDL_IMPORT(SDL_bool, SDL_SetHint, (const char *name, const char *value), (name, value))
VELMORA_SDL_IMPORT(int, SDL_SetWindowFullscreen, (SDL_Window * window, Uint32 flags), (window, flags))
VELMORA_SDL_IMPORT(int, SDL_ShowCursor, (int toggle), (toggle))
VELMORA_SDL_IMPORT(void, SDL_StartTextInput, (void), ())
VELMORA_SDL_IMPORT(void, SDL_StopTextInput, (void), ())
VELMORA_SDL_IMPORT(SDL_threadID, SDL_ThreadID, (void), ())
VELMORA_SDL_IMPORT(void, SDL_WarpMouseInWindow, (SDL_Window * window, int x, int y), (window, x, y))
VELMORA_SDL_QUERY(Uint32, SDL_WasInit, (Uint32 flags), (flags), 0)
VELMORA_SDL_IMPORT(void, SDL_free, (void *mem), (mem))
// clang-format on
