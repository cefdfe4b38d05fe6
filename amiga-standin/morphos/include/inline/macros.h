#ifndef INLINE_MACROS_H
#define INLINE_MACROS_H
/* How a call reaches a library on this host: the system jumps through the base to the function at
 * the given negative offset; the stand-in checks the base the call names (NULL, or its library closed
 * again, stops the program with the call's name) and enters the library's function. */

#include <exec/libraries.h>

#ifdef __cplusplus
extern "C" {
#endif
void standin_library_call(const struct Library *base, LONG offset, const char *call, const char *base_name,
                          const char *library);
#ifdef __cplusplus
}
#endif

#define LP_CALL(base, library, offset, function, ...) \
    (standin_library_call((const struct Library *)(base), (offset), #function, #base, (library)), function(__VA_ARGS__))
#define LP_CALL0(base, library, offset, function) \
    (standin_library_call((const struct Library *)(base), (offset), #function, #base, (library)), function())

#endif
