#ifndef PROTO_INTUITION_H
#define PROTO_INTUITION_H
/* intuition: the calls are members of its interface IIntuition (struct IntuitionIFace); with __USE_INLINE__ the bare
 * names map onto them. */

#include <exec/interfaces.h>
#include <exec/libraries.h>
#include <intuition/intuitionbase.h>
#include <intuition/intuition.h>
#include <intuition/classes.h>
#include <intuition/classusr.h>
#include <intuition/cghooks.h>
#include <utility/tagitem.h>

#ifdef __USE_BASETYPE__
extern struct IntuitionBase *IntuitionBase;
#else
extern struct Library *IntuitionBase;
#endif

/* The library's entry points, reached only through the interface below. */
namespace standin { namespace intuition { extern "C" {
struct Screen *LockPubScreen(CONST_STRPTR name);
void UnlockPubScreen(CONST_STRPTR name, struct Screen *screen);
Object *NewObjectA(Class *classPtr, ClassID classID, const struct TagItem *tagList);
void DisposeObject(APTR object);
ULONG SetAttrsA(APTR object, const struct TagItem *tagList);
ULONG SetGadgetAttrsA(struct Gadget *gadget, struct Window *window, struct Requester *requester, const struct TagItem *tagList);
ULONG GetAttr(ULONG attrID, APTR object, ULONG *storagePtr);
ULONG IDoMethodA(Object *object, Msg msg);
} } }

struct IntuitionIFace {
    struct InterfaceData Data;
    struct Screen *LockPubScreen(CONST_STRPTR name)
    {
        STANDIN_INTERFACE_CALL(LockPubScreen, "IIntuition");
        return standin::intuition::LockPubScreen(name);
    }
    void UnlockPubScreen(CONST_STRPTR name, struct Screen *screen)
    {
        STANDIN_INTERFACE_CALL(UnlockPubScreen, "IIntuition");
        standin::intuition::UnlockPubScreen(name, screen);
    }
    Object *NewObjectA(Class *classPtr, ClassID classID, const struct TagItem *tagList)
    {
        STANDIN_INTERFACE_CALL(NewObjectA, "IIntuition");
        return standin::intuition::NewObjectA(classPtr, classID, tagList);
    }
    void DisposeObject(APTR object)
    {
        STANDIN_INTERFACE_CALL(DisposeObject, "IIntuition");
        standin::intuition::DisposeObject(object);
    }
    ULONG SetAttrsA(APTR object, const struct TagItem *tagList)
    {
        STANDIN_INTERFACE_CALL(SetAttrsA, "IIntuition");
        return standin::intuition::SetAttrsA(object, tagList);
    }
    ULONG SetGadgetAttrsA(struct Gadget *gadget, struct Window *window, struct Requester *requester, const struct TagItem *tagList)
    {
        STANDIN_INTERFACE_CALL(SetGadgetAttrsA, "IIntuition");
        return standin::intuition::SetGadgetAttrsA(gadget, window, requester, tagList);
    }
    ULONG GetAttr(ULONG attrID, APTR object, ULONG *storagePtr)
    {
        STANDIN_INTERFACE_CALL(GetAttr, "IIntuition");
        return standin::intuition::GetAttr(attrID, object, storagePtr);
    }
    ULONG IDoMethodA(Object *object, Msg msg)
    {
        STANDIN_INTERFACE_CALL(IDoMethodA, "IIntuition");
        return standin::intuition::IDoMethodA(object, msg);
    }
    template <typename... T>
    Object *NewObject(Class *classPtr, ClassID classID, T... values)
    {
        ULONG words[] = {standin_tag_word(values)..., TAG_DONE};
        return NewObjectA(classPtr, classID, (struct TagItem *)words);
    }
    template <typename... T>
    ULONG SetAttrs(APTR object, T... values)
    {
        ULONG words[] = {standin_tag_word(values)..., TAG_DONE};
        return SetAttrsA(object, (struct TagItem *)words);
    }
    template <typename... T>
    ULONG SetGadgetAttrs(struct Gadget *gadget, struct Window *window, struct Requester *requester, T... values)
    {
        ULONG words[] = {standin_tag_word(values)..., TAG_DONE};
        return SetGadgetAttrsA(gadget, window, requester, (struct TagItem *)words);
    }
    template <typename... T>
    ULONG IDoMethod(Object *object, T... values)
    {
        ULONG words[] = {standin_tag_word(values)...};
        return IDoMethodA(object, (Msg)words);
    }
};
extern struct IntuitionIFace *IIntuition;

#ifdef __USE_INLINE__
#define LockPubScreen(...) IIntuition->LockPubScreen(__VA_ARGS__)
#define UnlockPubScreen(...) IIntuition->UnlockPubScreen(__VA_ARGS__)
#define NewObjectA(...) IIntuition->NewObjectA(__VA_ARGS__)
#define DisposeObject(...) IIntuition->DisposeObject(__VA_ARGS__)
#define SetAttrsA(...) IIntuition->SetAttrsA(__VA_ARGS__)
#define SetGadgetAttrsA(...) IIntuition->SetGadgetAttrsA(__VA_ARGS__)
#define GetAttr(...) IIntuition->GetAttr(__VA_ARGS__)
#define IDoMethodA(...) IIntuition->IDoMethodA(__VA_ARGS__)
#define NewObject(...) IIntuition->NewObject(__VA_ARGS__)
#define SetAttrs(...) IIntuition->SetAttrs(__VA_ARGS__)
#define SetGadgetAttrs(...) IIntuition->SetGadgetAttrs(__VA_ARGS__)
#define IDoMethod(...) IIntuition->IDoMethod(__VA_ARGS__)
#endif

#endif
