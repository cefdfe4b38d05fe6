#ifndef DOS_DOSTAGS_H_AMIGAOS4
#define DOS_DOSTAGS_H_AMIGAOS4

/* What AmigaOS 4 adds to the DOS object types and tags both systems share. */
#include_next <dos/dostags.h>

#define DOS_EXAMINEDATA 12

/* ExamineObject() tags (AmigaOS 4): exactly one input names the object */
#define EX_Dummy (TAG_USER + 4000)
#define EX_StringNameInput (EX_Dummy + 1)
#define EX_FileHandleInput (EX_Dummy + 2)
#define EX_FileLockInput (EX_Dummy + 3)
#define EX_DataFields (EX_Dummy + 5)

#endif
