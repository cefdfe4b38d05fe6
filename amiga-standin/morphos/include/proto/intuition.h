#ifndef PROTO_INTUITION_H
#define PROTO_INTUITION_H
/* intuition.library: calls through the library base IntuitionBase at the negative offsets of its function table. */

#include <intuition/intuitionbase.h>
#include <intuition/intuition.h>
#include <intuition/classes.h>
#include <intuition/classusr.h>
#include <utility/tagitem.h>
#include <inline/macros.h>

extern struct IntuitionBase *IntuitionBase;

#ifdef __cplusplus
extern "C" {
#endif
struct Screen *LockPubScreen(CONST_STRPTR name);
void UnlockPubScreen(CONST_STRPTR name, struct Screen *screen);
Object *NewObjectA(Class *classPtr, ClassID classID, const struct TagItem *tagList);
void DisposeObject(APTR object);
ULONG SetAttrsA(APTR object, const struct TagItem *tagList);
ULONG GetAttr(ULONG attrID, APTR object, ULONG *storagePtr);
ULONG DoMethodA(Object *object, Msg msg);
#ifdef __cplusplus
}
#endif

#define LockPubScreen(name) LP_CALL(IntuitionBase, "intuition.library", -510, LockPubScreen, (name))
#define UnlockPubScreen(name, screen) LP_CALL(IntuitionBase, "intuition.library", -516, UnlockPubScreen, (name), (screen))
#define NewObjectA(classPtr, classID, tagList) LP_CALL(IntuitionBase, "intuition.library", -636, NewObjectA, (classPtr), (classID), (tagList))
#define DisposeObject(object) LP_CALL(IntuitionBase, "intuition.library", -642, DisposeObject, (object))
#define SetAttrsA(object, tagList) LP_CALL(IntuitionBase, "intuition.library", -648, SetAttrsA, (object), (tagList))
#define GetAttr(attrID, object, storagePtr) LP_CALL(IntuitionBase, "intuition.library", -654, GetAttr, (attrID), (object), (storagePtr))

/* Tag lists and method messages of the variadic forms are arrays of ULONG, as the system's own
 * macros build them: every value must convert to ULONG without narrowing, so a pointer or a
 * negative constant needs a cast. */
#define NewObject(classPtr, classID, ...) \
    ({ ULONG _tags[] = {__VA_ARGS__}; NewObjectA((classPtr), (classID), (const struct TagItem *)_tags); })
#define SetAttrs(object, ...) ({ ULONG _tags[] = {__VA_ARGS__}; SetAttrsA((object), (const struct TagItem *)_tags); })
/* amiga.lib: the object's class dispatcher is called directly, no library base is involved. */
#define DoMethod(object, ...) ({ ULONG _msg[] = {__VA_ARGS__}; DoMethodA((Object *)(object), (Msg)_msg); })

#endif
