#ifndef PROTO_STRING_H
#define PROTO_STRING_H
/* string: the calls are members of its interface IString (struct StringIFace); with __USE_INLINE__ the bare
 * names map onto them. */

#include <exec/interfaces.h>
#include <exec/libraries.h>
#include <intuition/classes.h>
#include <gadgets/string.h>

extern struct Library *StringBase;

/* The library's entry points, reached only through the interface below. */
namespace standin { namespace string { extern "C" {
Class *STRING_GetClass(void);
} } }

struct StringIFace {
    struct InterfaceData Data;
    Class *STRING_GetClass(void)
    {
        STANDIN_INTERFACE_CALL(STRING_GetClass, "IString");
        return standin::string::STRING_GetClass();
    }
};
extern struct StringIFace *IString;

#ifdef __USE_INLINE__
#define STRING_GetClass(...) IString->STRING_GetClass(__VA_ARGS__)
#endif

#endif
