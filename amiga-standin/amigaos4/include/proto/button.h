#ifndef PROTO_BUTTON_H
#define PROTO_BUTTON_H
/* button: the calls are members of its interface IButton (struct ButtonIFace); with __USE_INLINE__ the bare
 * names map onto them. */

#include <exec/interfaces.h>
#include <exec/libraries.h>
#include <intuition/classes.h>
#include <gadgets/button.h>

extern struct Library *ButtonBase;

/* The library's entry points, reached only through the interface below. */
namespace standin { namespace button { extern "C" {
Class *BUTTON_GetClass(void);
} } }

struct ButtonIFace {
    struct InterfaceData Data;
    Class *BUTTON_GetClass(void)
    {
        STANDIN_INTERFACE_CALL(BUTTON_GetClass, "IButton");
        return standin::button::BUTTON_GetClass();
    }
};
extern struct ButtonIFace *IButton;

#ifdef __USE_INLINE__
#define BUTTON_GetClass(...) IButton->BUTTON_GetClass(__VA_ARGS__)
#endif

#endif
