#ifndef PROTO_GLYPH_H
#define PROTO_GLYPH_H
/* glyph: the calls are members of its interface IGlyph (struct GlyphIFace); with __USE_INLINE__ the bare
 * names map onto them. */

#include <exec/interfaces.h>
#include <exec/libraries.h>
#include <intuition/classes.h>
#include <images/glyph.h>

extern struct Library *GlyphBase;

/* The library's entry points, reached only through the interface below. */
namespace standin { namespace glyph { extern "C" {
Class *GLYPH_GetClass(void);
} } }

struct GlyphIFace {
    struct InterfaceData Data;
    Class *GLYPH_GetClass(void)
    {
        STANDIN_INTERFACE_CALL(GLYPH_GetClass, "IGlyph");
        return standin::glyph::GLYPH_GetClass();
    }
};
extern struct GlyphIFace *IGlyph;

#ifdef __USE_INLINE__
#define GLYPH_GetClass(...) IGlyph->GLYPH_GetClass(__VA_ARGS__)
#endif

#endif
