#ifndef PROTO_PICASSO96API_H
#define PROTO_PICASSO96API_H
/* Picasso96API: the calls are members of its interface IP96 (struct P96IFace); with __USE_INLINE__ the bare
 * names map onto them. */

#include <exec/interfaces.h>
#include <exec/libraries.h>

extern struct Library *P96Base;

struct P96IFace {
    struct InterfaceData Data;
};
extern struct P96IFace *IP96;

#endif
