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

#define ENGINE_SDL_IMPORT(ret, name, params, args)                                 \
    extern "C" ret name params {                                                   \
        static const auto real =                                                   \
            reinterpret_cast<decltype(&name)>(engine::SdlLibrary().Symbol(#name)); \
        return real args;                                                          \
    }

// Questions about state SDL only has once something started it: answered without
// loading SDL while nothing has, so asking headless (the window size, say) costs nothing.
#define ENGINE_SDL_QUERY(ret, name, params, args, unloaded)                        \
    extern "C" ret name params {                                                   \
        if (!engine::SdlLibrary().Loaded())                                        \
            return unloaded;                                                       \
        static const auto real =                                                   \
            reinterpret_cast<decltype(&name)>(engine::SdlLibrary().Symbol(#name)); \
        return real args;                                                          \
    }

// clang-format off
ENGINE_SDL_IMPORT(void, SDL_AddEventWatch, (SDL_EventFilter filter, void *userdata), (filter, userdata))
ENGINE_SDL_IMPORT(int, SDL_CaptureMouse, (SDL_bool enabled), (enabled))
ENGINE_SDL_IMPORT(SDL_Cursor *, SDL_CreateSystemCursor, (SDL_SystemCursor id), (id))
ENGINE_SDL_IMPORT(SDL_Window *, SDL_CreateWindow, (const char *title, int x, int y, int w, int h, Uint32 flags), (title, x, y, w, h, flags))
ENGINE_SDL_IMPORT(void, SDL_DelEventWatch, (SDL_EventFilter filter, void *userdata), (filter, userdata))
ENGINE_SDL_IMPORT(void, SDL_DestroyWindow, (SDL_Window * window), (window))
ENGINE_SDL_IMPORT(void, SDL_DisableScreenSaver, (void), ())
ENGINE_SDL_IMPORT(void, SDL_EnableScreenSaver, (void), ())
ENGINE_SDL_IMPORT(void, SDL_FreeCursor, (SDL_Cursor * cursor), (cursor))
ENGINE_SDL_IMPORT(SDL_GLContext, SDL_GL_CreateContext, (SDL_Window * window), (window))
ENGINE_SDL_IMPORT(void, SDL_GL_DeleteContext, (SDL_GLContext context), (context))
ENGINE_SDL_QUERY(SDL_GLContext, SDL_GL_GetCurrentContext, (void), (), nullptr)
ENGINE_SDL_QUERY(SDL_Window*, SDL_GL_GetCurrentWindow, (void), (), nullptr)
ENGINE_SDL_IMPORT(void, SDL_GL_GetDrawableSize, (SDL_Window * window, int *w, int *h), (window, w, h))
ENGINE_SDL_IMPORT(int, SDL_GL_MakeCurrent, (SDL_Window * window, SDL_GLContext context), (window, context))
ENGINE_SDL_IMPORT(int, SDL_GL_SetAttribute, (SDL_GLattr attr, int value), (attr, value))
ENGINE_SDL_IMPORT(int, SDL_GL_SetSwapInterval, (int interval), (interval))
ENGINE_SDL_IMPORT(void, SDL_GL_SwapWindow, (SDL_Window * window), (window))
ENGINE_SDL_IMPORT(Sint16, SDL_GameControllerGetAxis, (SDL_GameController *gamecontroller, SDL_GameControllerAxis axis), (gamecontroller, axis))
ENGINE_SDL_IMPORT(Uint8, SDL_GameControllerGetButton, (SDL_GameController *gamecontroller, SDL_GameControllerButton button), (gamecontroller, button))
ENGINE_SDL_IMPORT(SDL_GameController *, SDL_GameControllerOpen, (int joystick_index), (joystick_index))
ENGINE_SDL_IMPORT(char *, SDL_GetClipboardText, (void), ())
ENGINE_SDL_IMPORT(const char *, SDL_GetCurrentVideoDriver, (void), ())
ENGINE_SDL_IMPORT(const char *, SDL_GetError, (void), ())
ENGINE_SDL_IMPORT(Uint32, SDL_GetGlobalMouseState, (int *x, int *y), (x, y))
ENGINE_SDL_IMPORT(SDL_Window *, SDL_GetKeyboardFocus, (void), ())
ENGINE_SDL_IMPORT(SDL_Keymod, SDL_GetModState, (void), ())
ENGINE_SDL_IMPORT(SDL_Window *, SDL_GetMouseFocus, (void), ())
ENGINE_SDL_IMPORT(Uint32, SDL_GetMouseState, (int *x, int *y), (x, y))
ENGINE_SDL_IMPORT(Uint64, SDL_GetPerformanceCounter, (void), ())
ENGINE_SDL_IMPORT(Uint64, SDL_GetPerformanceFrequency, (void), ())
ENGINE_SDL_IMPORT(Uint32, SDL_GetWindowFlags, (SDL_Window * window), (window))
ENGINE_SDL_IMPORT(void, SDL_GetWindowPosition, (SDL_Window * window, int *x, int *y), (window, x, y))
ENGINE_SDL_IMPORT(void, SDL_GetWindowSize, (SDL_Window * window, int *w, int *h), (window, w, h))
ENGINE_SDL_IMPORT(int, SDL_InitSubSystem, (Uint32 flags), (flags))
ENGINE_SDL_IMPORT(int, SDL_PollEvent, (SDL_Event * event), (event))
ENGINE_SDL_IMPORT(void, SDL_QuitSubSystem, (Uint32 flags), (flags))
ENGINE_SDL_IMPORT(int, SDL_SetClipboardText, (const char *text), (text))
ENGINE_SDL_IMPORT(void, SDL_SetCursor, (SDL_Cursor * cursor), (cursor))
ENGINE_SDL_IMPORT(SDL_bool, SDL_SetHint, (const char *name, const char *value), (name, value))
ENGINE_SDL_IMPORT(int, SDL_SetWindowFullscreen, (SDL_Window * window, Uint32 flags), (window, flags))
ENGINE_SDL_IMPORT(int, SDL_ShowCursor, (int toggle), (toggle))
ENGINE_SDL_IMPORT(void, SDL_StartTextInput, (void), ())
ENGINE_SDL_IMPORT(void, SDL_StopTextInput, (void), ())
ENGINE_SDL_IMPORT(SDL_threadID, SDL_ThreadID, (void), ())
ENGINE_SDL_IMPORT(void, SDL_WarpMouseInWindow, (SDL_Window * window, int x, int y), (window, x, y))
ENGINE_SDL_QUERY(Uint32, SDL_WasInit, (Uint32 flags), (flags), 0)
ENGINE_SDL_IMPORT(void, SDL_free, (void *mem), (mem))
// clang-format on
