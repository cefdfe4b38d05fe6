/*
 * Declares the muimaster.library calls and routes each through LP_CALL with MUIMasterBase as the
 * checked base; two variadic forms gather their arguments into an array for the tag-list and
 * parameter calls.
 */
#ifndef PROTO_MUIMASTER_H
#define PROTO_MUIMASTER_H
/* muimaster.library: calls through the library base MUIMasterBase at the negative offsets of its function table. */

#include <exec/libraries.h>
#include <libraries/mui.h>
#include <utility/tagitem.h>
#include <inline/macros.h>

extern struct Library *MUIMasterBase;

#ifdef __cplusplus
extern "C" {
#endif
Object *MUI_NewObjectA(CONST_STRPTR classname, struct TagItem *tags);
void MUI_DisposeObject(Object *obj);
LONG MUI_RequestA(APTR app, APTR win, ULONG flags, CONST_STRPTR title, CONST_STRPTR gadgets, CONST_STRPTR format, APTR params);
APTR MUI_MakeObjectA(LONG type, ULONG *params);
#ifdef __cplusplus
}
#endif

#define MUI_NewObjectA(classname, tags) LP_CALL(MUIMasterBase, "muimaster.library", -30, MUI_NewObjectA, (classname), (tags))
#define MUI_DisposeObject(obj) LP_CALL(MUIMasterBase, "muimaster.library", -36, MUI_DisposeObject, (obj))
#define MUI_RequestA(app, win, flags, title, gadgets, format, params) LP_CALL(MUIMasterBase, "muimaster.library", -42, MUI_RequestA, (app), (win), (flags), (title), (gadgets), (format), (params))
#define MUI_MakeObjectA(type, params) LP_CALL(MUIMasterBase, "muimaster.library", -120, MUI_MakeObjectA, (type), (params))

/* The arguments become a ULONG array read as tag, data pairs, and nothing is appended:
   MUI_NewObject(cls, A, 1, TAG_DONE) builds {A, 1, TAG_DONE}, read as the pair (A, 1) and then the
   end, so the caller must give TAG_DONE last. */
#define MUI_NewObject(classname, ...) ({ ULONG _tags[] = {__VA_ARGS__}; MUI_NewObjectA((classname), (struct TagItem *)_tags); })
#define MUI_MakeObject(type, ...) ({ ULONG _params[] = {__VA_ARGS__}; MUI_MakeObjectA((type), _params); })

#endif
