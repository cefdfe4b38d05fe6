#ifndef PROTO_GRAPHICS_H
#define PROTO_GRAPHICS_H
/* graphics.library: calls through the library base GfxBase at the negative offsets of its function table. */

#include <graphics/gfxbase.h>

extern struct GfxBase *GfxBase;


#endif
