#ifndef PROTO_BITMAP_H
#define PROTO_BITMAP_H
/* bitmap: the calls are members of its interface IBitMap (struct BitMapIFace); with __USE_INLINE__ the bare
 * names map onto them. */

#include <exec/interfaces.h>
#include <exec/libraries.h>
#include <intuition/classes.h>
#include <images/bitmap.h>

extern struct Library *BitMapBase;

/* The library's entry points, reached only through the interface below. */
namespace standin { namespace bitmap { extern "C" {
Class *BITMAP_GetClass(void);
} } }

struct BitMapIFace {
    struct InterfaceData Data;
    Class *BITMAP_GetClass(void)
    {
        STANDIN_INTERFACE_CALL(BITMAP_GetClass, "IBitMap");
        return standin::bitmap::BITMAP_GetClass();
    }
};
extern struct BitMapIFace *IBitMap;

#ifdef __USE_INLINE__
#define BITMAP_GetClass(...) IBitMap->BITMAP_GetClass(__VA_ARGS__)
#endif

#endif
