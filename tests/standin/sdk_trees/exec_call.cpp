// One call of exec.library in the form that CALL_FORM selects, compiled against one system tree.
#include <proto/exec.h>

struct Library *open_dos(void)
{
#if CALL_FORM == 1
    return OpenLibrary("dos.library", 37); /* bare name: MorphOS, or AmigaOS 4 with __USE_INLINE__ */
#else
    return IExec->OpenLibrary("dos.library", 37); /* through the interface: AmigaOS 4 */
#endif
}
