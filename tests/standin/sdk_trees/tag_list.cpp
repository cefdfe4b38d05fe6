// A tag list in the form that TAG_FORM selects, compiled against one system tree.
#include <proto/intuition.h>

static const char kTitle[] = "Title";

ULONG set_title(Object *object)
{
#if defined(__amigaos4__)
#define SET_ATTRS IIntuition->SetAttrs
#else
#define SET_ATTRS SetAttrs
#endif
#if TAG_FORM == 1
    return SET_ATTRS(object, TAG_USER + 1, (ULONG)kTitle, TAG_USER + 2, (ULONG)-1, TAG_DONE); /* cast */
#elif TAG_FORM == 2
    return SET_ATTRS(object, TAG_USER + 1, kTitle, TAG_DONE); /* a pointer without its cast */
#else
    return SET_ATTRS(object, TAG_USER + 2, -1, TAG_DONE); /* a negative constant without its cast */
#endif
}
