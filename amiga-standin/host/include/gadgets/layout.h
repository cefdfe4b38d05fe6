#ifndef GADGETS_LAYOUT_H_HOST
#define GADGETS_LAYOUT_H_HOST

/* The stand-in's own view adds the character-set attribute, which the AmigaOS 4 shell names itself. */
#include_next <gadgets/layout.h>

#define LAYOUT_CharSet (LAYOUT_Dummy + 47)       /* (ULONG) IANA number of the texts' character set */

#endif
