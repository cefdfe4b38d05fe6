#ifndef PROTO_DATATYPES_H
#define PROTO_DATATYPES_H
/* datatypes.library: calls through the library base DataTypesBase at the negative offsets of its function table. */

#include <exec/libraries.h>

extern struct Library *DataTypesBase;


#endif
