/*
 * Declares the library base and interface of window.class, and the call that returns its class for
 * NewObjectA().
 */
#ifndef PROTO_WINDOW_H
#define PROTO_WINDOW_H
/* window.class, opened as "window.class". */

#include <exec/libraries.h>
#include <exec/interfaces.h>
#include <intuition/classes.h>
#include <classes/window.h>

extern struct Library *WindowBase;

struct WindowIFace {
    struct InterfaceData Data;
};
extern struct WindowIFace *IWindow;

extern "C" {
Class *WINDOW_GetClass(void);
}

#endif
