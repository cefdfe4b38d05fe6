#ifndef PROTO_DATATYPES_H
#define PROTO_DATATYPES_H
/* datatypes: the calls are members of its interface IDataTypes (struct DataTypesIFace); with __USE_INLINE__ the bare
 * names map onto them. */

#include <exec/interfaces.h>
#include <exec/libraries.h>

extern struct Library *DataTypesBase;

struct DataTypesIFace {
    struct InterfaceData Data;
};
extern struct DataTypesIFace *IDataTypes;

#endif
