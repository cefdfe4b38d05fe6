/*
 * Declares the intuition calls for public screens and BOOPSI objects, plus the amiga.lib method
 * calls. Variadic wrappers turn trailing arguments into the tag list or method message the A-form
 * expects. The tag list or message is a local object, so it lasts only for that call. In the
 * method wrappers, the first argument becomes the method ID and the rest follow as the message
 * body.
 */
#ifndef PROTO_INTUITION_H
#define PROTO_INTUITION_H

#include <exec/libraries.h>
#include <exec/interfaces.h>
#include <intuition/intuition.h>
#include <intuition/classes.h>
#include <intuition/classusr.h>
#include <intuition/cghooks.h>
#include <utility/tagitem.h>

extern struct Library *IntuitionBase;

struct IntuitionIFace {
    struct InterfaceData Data;
};
extern struct IntuitionIFace *IIntuition;

extern "C" {
/* Public screens */
struct Screen *LockPubScreen(CONST_STRPTR name);
void UnlockPubScreen(CONST_STRPTR name, struct Screen *screen);

/* BOOPSI */
Object *NewObjectA(Class *classPtr, ClassID classID, const struct TagItem *tagList);
void DisposeObject(APTR object);
ULONG SetAttrsA(APTR object, const struct TagItem *tagList);
/* Unlike SetAttrsA(), this call gets the window and requester, so the gadget can redraw itself
   there. */
ULONG SetGadgetAttrsA(struct Gadget *gadget, struct Window *window, struct Requester *requester, const struct TagItem *tagList);
/* Stores the value through storagePtr and returns nonzero when the object knows the attribute. */
ULONG GetAttr(ULONG attrID, APTR object, ULONG *storagePtr);
ULONG IDoMethodA(Object *object, Msg msg); /* AmigaOS 4 */

/* Method calls of amiga.lib (a static link library, no library base needed) */
ULONG DoMethodA(Object *object, Msg msg);
ULONG DoSuperMethodA(Class *cl, Object *object, Msg msg);
ULONG CoerceMethodA(Class *cl, Object *object, Msg msg);
}

template <typename... T>
inline Object *NewObject(Class *classPtr, ClassID classID, T... tags)
{
    standin::TagList<sizeof...(T)> list(tags...);
    return NewObjectA(classPtr, classID, list.get());
}

template <typename... T>
inline ULONG SetAttrs(APTR object, T... tags)
{
    standin::TagList<sizeof...(T)> list(tags...);
    return SetAttrsA(object, list.get());
}

template <typename... T>
inline ULONG SetGadgetAttrs(struct Gadget *gadget, struct Window *window, struct Requester *requester, T... tags)
{
    standin::TagList<sizeof...(T)> list(tags...);
    return SetGadgetAttrsA(gadget, window, requester, list.get());
}

/* For example, DoMethod(obj, MUIM_Notify, attr, val, ...) builds a message whose first word is
   MUIM_Notify. */
template <typename... T>
inline ULONG DoMethod(Object *object, T... args)
{
    standin::MethodMsg<sizeof...(T)> msg(args...);
    return DoMethodA(object, static_cast<Msg>(msg.get()));
}

/* Same as DoMethod(), but sent through the interface call of AmigaOS 4. */
template <typename... T>
inline ULONG IDoMethod(Object *object, T... args)
{
    standin::MethodMsg<sizeof...(T)> msg(args...);
    return IDoMethodA(object, static_cast<Msg>(msg.get()));
}

/* Sends the message to the superclass of cl. A dispatcher uses this to pass on methods it does not
   fully handle itself. */
template <typename... T>
inline ULONG DoSuperMethod(Class *cl, Object *object, T... args)
{
    standin::MethodMsg<sizeof...(T)> msg(args...);
    return DoSuperMethodA(cl, object, static_cast<Msg>(msg.get()));
}

/* Runs the message through cl's dispatcher even when the object belongs to a subclass of cl. */
template <typename... T>
inline ULONG CoerceMethod(Class *cl, Object *object, T... args)
{
    standin::MethodMsg<sizeof...(T)> msg(args...);
    return CoerceMethodA(cl, object, static_cast<Msg>(msg.get()));
}

#endif
