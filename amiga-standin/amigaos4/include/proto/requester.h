#ifndef PROTO_REQUESTER_H
#define PROTO_REQUESTER_H
/* requester: the calls are members of its interface IRequester (struct RequesterIFace); with __USE_INLINE__ the bare
 * names map onto them. */

#include <exec/interfaces.h>
#include <exec/libraries.h>
#include <intuition/classes.h>
#include <classes/requester.h>

extern struct Library *RequesterBase;

/* The library's entry points, reached only through the interface below. */
namespace standin { namespace requester { extern "C" {
Class *REQUESTER_GetClass(void);
} } }

struct RequesterIFace {
    struct InterfaceData Data;
    Class *REQUESTER_GetClass(void)
    {
        STANDIN_INTERFACE_CALL(REQUESTER_GetClass, "IRequester");
        return standin::requester::REQUESTER_GetClass();
    }
};
extern struct RequesterIFace *IRequester;

#ifdef __USE_INLINE__
#define REQUESTER_GetClass(...) IRequester->REQUESTER_GetClass(__VA_ARGS__)
#endif

#endif
