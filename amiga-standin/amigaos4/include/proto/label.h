#ifndef PROTO_LABEL_H
#define PROTO_LABEL_H
/* label: the calls are members of its interface ILabel (struct LabelIFace); with __USE_INLINE__ the bare
 * names map onto them. */

#include <exec/interfaces.h>
#include <exec/libraries.h>
#include <intuition/classes.h>
#include <images/label.h>

extern struct Library *LabelBase;

/* The library's entry points, reached only through the interface below. */
namespace standin { namespace label { extern "C" {
Class *LABEL_GetClass(void);
} } }

struct LabelIFace {
    struct InterfaceData Data;
    Class *LABEL_GetClass(void)
    {
        STANDIN_INTERFACE_CALL(LABEL_GetClass, "ILabel");
        return standin::label::LABEL_GetClass();
    }
};
extern struct LabelIFace *ILabel;

#ifdef __USE_INLINE__
#define LABEL_GetClass(...) ILabel->LABEL_GetClass(__VA_ARGS__)
#endif

#endif
