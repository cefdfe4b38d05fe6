/*
 * Declares the library base and interface of bitmap.image, and the call that returns its class for
 * NewObjectA().
 */
#ifndef PROTO_BITMAP_H
#define PROTO_BITMAP_H
/* bitmap.image, opened as "images/bitmap.image". */

#include <exec/libraries.h>
#include <exec/interfaces.h>
#include <intuition/classes.h>
#include <images/bitmap.h>

extern struct Library *BitMapBase;

struct BitMapIFace {
    struct InterfaceData Data;
};
extern struct BitMapIFace *IBitMap;

extern "C" {
Class *BITMAP_GetClass(void);
}

#endif
