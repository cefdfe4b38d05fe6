#ifndef PROTO_LAYOUT_H
#define PROTO_LAYOUT_H
/* layout: the calls are members of its interface ILayout (struct LayoutIFace); with __USE_INLINE__ the bare
 * names map onto them. */

#include <exec/interfaces.h>
#include <exec/libraries.h>
#include <intuition/classes.h>
#include <gadgets/layout.h>

extern struct Library *LayoutBase;

/* The library's entry points, reached only through the interface below. */
namespace standin { namespace layout { extern "C" {
Class *LAYOUT_GetClass(void);
ULONG RethinkLayout(struct Gadget *gadget, struct Window *window, struct Requester *requester, LONG refresh);
} } }

struct LayoutIFace {
    struct InterfaceData Data;
    Class *LAYOUT_GetClass(void)
    {
        STANDIN_INTERFACE_CALL(LAYOUT_GetClass, "ILayout");
        return standin::layout::LAYOUT_GetClass();
    }
    ULONG RethinkLayout(struct Gadget *gadget, struct Window *window, struct Requester *requester, LONG refresh)
    {
        STANDIN_INTERFACE_CALL(RethinkLayout, "ILayout");
        return standin::layout::RethinkLayout(gadget, window, requester, refresh);
    }
};
extern struct LayoutIFace *ILayout;

#ifdef __USE_INLINE__
#define LAYOUT_GetClass(...) ILayout->LAYOUT_GetClass(__VA_ARGS__)
#define RethinkLayout(...) ILayout->RethinkLayout(__VA_ARGS__)
#endif

#endif
