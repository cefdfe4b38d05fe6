#ifndef PROTO_APPLICATION_H
#define PROTO_APPLICATION_H
/* application: the calls are members of its interface IApplication (struct ApplicationIFace); with __USE_INLINE__ the bare
 * names map onto them. */

#include <exec/interfaces.h>
#include <exec/libraries.h>
#include <libraries/application.h>

extern struct Library *ApplicationBase;

/* The library's entry points, reached only through the interface below. */
namespace standin { namespace application { extern "C" {
ULONG FindApplicationA(struct TagItem *tags);
} } }

struct ApplicationIFace {
    struct InterfaceData Data;
    ULONG FindApplicationA(struct TagItem *tags)
    {
        STANDIN_INTERFACE_CALL(FindApplicationA, "IApplication");
        return standin::application::FindApplicationA(tags);
    }
    template <typename... T>
    ULONG FindApplication(T... values)
    {
        ULONG words[] = {standin_tag_word(values)..., TAG_DONE};
        return FindApplicationA((struct TagItem *)words);
    }
};
extern struct ApplicationIFace *IApplication;

#ifdef __USE_INLINE__
#define FindApplicationA(...) IApplication->FindApplicationA(__VA_ARGS__)
#define FindApplication(...) IApplication->FindApplication(__VA_ARGS__)
#endif

#endif
