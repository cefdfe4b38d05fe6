#ifndef PROTO_LOWLEVEL_H
#define PROTO_LOWLEVEL_H
/* lowlevel: the calls are members of its interface ILowLevel (struct LowLevelIFace); with __USE_INLINE__ the bare
 * names map onto them. */

#include <exec/interfaces.h>
#include <exec/libraries.h>

extern struct Library *LowLevelBase;

struct LowLevelIFace {
    struct InterfaceData Data;
};
extern struct LowLevelIFace *ILowLevel;

#endif
