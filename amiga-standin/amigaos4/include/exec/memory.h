#ifndef EXEC_MEMORY_H_AMIGAOS4
#define EXEC_MEMORY_H_AMIGAOS4

/* What AmigaOS 4 adds to the memory definitions both systems share. */
#include_next <exec/memory.h>
#include <utility/tagitem.h>

/* Tags of AllocVecTags (AmigaOS 4) */
#define AVT_Dummy (TAG_USER)
#define AVT_Type (AVT_Dummy + 1)
#define AVT_Contiguous (AVT_Dummy + 2)
#define AVT_Lock (AVT_Dummy + 3)
#define AVT_Alignment (AVT_Dummy + 4)
#define AVT_PhysicalAlignment (AVT_Dummy + 5)
#define AVT_ClearWithValue (AVT_Dummy + 6)
#define AVT_Wait (AVT_Dummy + 7)
#define AVT_NoExpunge (AVT_Dummy + 8)
/* data TRUE: fill the block with zeros */
#define AVT_Clear (AVT_Dummy + 9)

#endif
