#ifndef PROTO_GRAPHICS_H
#define PROTO_GRAPHICS_H
/* graphics: the calls are members of its interface IGraphics (struct GraphicsIFace); with __USE_INLINE__ the bare
 * names map onto them. */

#include <exec/interfaces.h>
#include <exec/libraries.h>
#include <graphics/gfxbase.h>

#ifdef __USE_BASETYPE__
extern struct GfxBase *GfxBase;
#else
extern struct Library *GfxBase;
#endif

struct GraphicsIFace {
    struct InterfaceData Data;
};
extern struct GraphicsIFace *IGraphics;

#endif
