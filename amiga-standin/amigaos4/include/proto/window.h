#ifndef PROTO_WINDOW_H
#define PROTO_WINDOW_H
/* window: the calls are members of its interface IWindow (struct WindowIFace); with __USE_INLINE__ the bare
 * names map onto them. */

#include <exec/interfaces.h>
#include <exec/libraries.h>
#include <intuition/classes.h>
#include <classes/window.h>

extern struct Library *WindowBase;

/* The library's entry points, reached only through the interface below. */
namespace standin { namespace window { extern "C" {
Class *WINDOW_GetClass(void);
} } }

struct WindowIFace {
    struct InterfaceData Data;
    Class *WINDOW_GetClass(void)
    {
        STANDIN_INTERFACE_CALL(WINDOW_GetClass, "IWindow");
        return standin::window::WINDOW_GetClass();
    }
};
extern struct WindowIFace *IWindow;

#ifdef __USE_INLINE__
#define WINDOW_GetClass(...) IWindow->WINDOW_GetClass(__VA_ARGS__)
#endif

#endif
