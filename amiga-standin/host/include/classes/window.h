#ifndef CLASSES_WINDOW_H_HOST
#define CLASSES_WINDOW_H_HOST

/* The stand-in's own view adds the character-set attribute, which the AmigaOS 4 shell names itself. */
#include_next <classes/window.h>

#define WINDOW_CharSet (WINDOW_Dummy + 54)    /* (ULONG) IANA number of the texts' character set */

#endif
