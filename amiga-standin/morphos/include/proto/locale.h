#ifndef PROTO_LOCALE_H
#define PROTO_LOCALE_H
/* locale.library: calls through the library base LocaleBase at the negative offsets of its function table. */

#include <libraries/locale.h>
#include <inline/macros.h>

extern struct LocaleBase *LocaleBase;

#ifdef __cplusplus
extern "C" {
#endif
void CloseLocale(struct Locale *locale);
struct Locale *OpenLocale(CONST_STRPTR name);
#ifdef __cplusplus
}
#endif

#define CloseLocale(locale) LP_CALL(LocaleBase, "locale.library", -42, CloseLocale, (locale))
#define OpenLocale(name) LP_CALL(LocaleBase, "locale.library", -156, OpenLocale, (name))

#endif
