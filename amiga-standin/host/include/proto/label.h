/*
 * Declares the library base and interface of label.image, and the call that returns its class for
 * NewObjectA().
 */
#ifndef PROTO_LABEL_H
#define PROTO_LABEL_H
/* label.image, opened as "images/label.image". */

#include <exec/libraries.h>
#include <exec/interfaces.h>
#include <intuition/classes.h>
#include <images/label.h>

extern struct Library *LabelBase;

struct LabelIFace {
    struct InterfaceData Data;
};
extern struct LabelIFace *ILabel;

extern "C" {
Class *LABEL_GetClass(void);
}

#endif
