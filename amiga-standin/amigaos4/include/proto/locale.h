#ifndef PROTO_LOCALE_H
#define PROTO_LOCALE_H
/* locale: the calls are members of its interface ILocale (struct LocaleIFace); with __USE_INLINE__ the bare
 * names map onto them. */

#include <exec/interfaces.h>
#include <exec/libraries.h>
#include <libraries/locale.h>

#ifdef __USE_BASETYPE__
extern struct LocaleBase *LocaleBase;
#else
extern struct Library *LocaleBase;
#endif

/* The library's entry points, reached only through the interface below. */
namespace standin { namespace locale { extern "C" {
struct Locale *OpenLocale(CONST_STRPTR name);
void CloseLocale(struct Locale *locale);
} } }

struct LocaleIFace {
    struct InterfaceData Data;
    struct Locale *OpenLocale(CONST_STRPTR name)
    {
        STANDIN_INTERFACE_CALL(OpenLocale, "ILocale");
        return standin::locale::OpenLocale(name);
    }
    void CloseLocale(struct Locale *locale)
    {
        STANDIN_INTERFACE_CALL(CloseLocale, "ILocale");
        standin::locale::CloseLocale(locale);
    }
};
extern struct LocaleIFace *ILocale;

#ifdef __USE_INLINE__
#define OpenLocale(...) ILocale->OpenLocale(__VA_ARGS__)
#define CloseLocale(...) ILocale->CloseLocale(__VA_ARGS__)
#endif

#endif
