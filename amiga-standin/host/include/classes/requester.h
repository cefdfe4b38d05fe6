#ifndef CLASSES_REQUESTER_H_HOST
#define CLASSES_REQUESTER_H_HOST

/* The stand-in's own view adds the character-set attribute, which the AmigaOS 4 shell names itself. */
#include_next <classes/requester.h>

#define REQ_CharSet (REQ_Dummy + 14)    /* (ULONG) IANA number of the texts' character set */

#endif
