// Calls made as an AmigaOS 4 program makes them (members of the interfaces), against the AmigaOS 4
// tree: an interface that is NULL or dropped, or whose library was closed, stops the program.
#include <gtest/gtest.h>

#include <proto/dos.h>
#include <proto/exec.h>
#include <proto/locale.h>

namespace standin {
void reset();
}

// The program's own base and interface, as an AmigaOS 4 program defines them.
struct Library *LocaleBase = nullptr;
struct LocaleIFace *ILocale = nullptr;

namespace {

class Amigaos4CallsDeathTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        standin::reset();
        LocaleBase = nullptr;
        ILocale = nullptr;
    }
};

// Through a NULL interface the real machine crashes; UBSan reports the member call first. GoogleTest's
// simple regular expressions (Windows) have no alternation.
#if GTEST_USES_SIMPLE_RE
constexpr const char* kNullInterfaceDeath = "ILocale is NULL";
#else
constexpr const char* kNullInterfaceDeath = "OpenLocale\\(\\) called while ILocale is NULL|null pointer";
#endif

TEST_F(Amigaos4CallsDeathTest, CallsThroughInterfacesNotObtainedStopTheProgram)
{
    EXPECT_DEATH(ILocale->OpenLocale(nullptr), kNullInterfaceDeath);

    LocaleBase = IExec->OpenLibrary("locale.library", 0);
    ASSERT_NE(LocaleBase, nullptr);
    ILocale = (struct LocaleIFace *)IExec->GetInterface(LocaleBase, "main", 1, nullptr);
    ASSERT_NE(ILocale, nullptr);
    struct Locale *locale = ILocale->OpenLocale(nullptr);
    EXPECT_NE(locale, nullptr);
    ILocale->CloseLocale(locale);

    IExec->DropInterface((struct Interface *)ILocale);
    EXPECT_DEATH(ILocale->OpenLocale(nullptr), "OpenLocale\\(\\) called after ILocale was dropped");

    ILocale = (struct LocaleIFace *)IExec->GetInterface(LocaleBase, "main", 1, nullptr);
    IExec->CloseLibrary(LocaleBase);
    EXPECT_DEATH(ILocale->OpenLocale(nullptr), "OpenLocale\\(\\) called after locale.library was closed");

    BPTR lock = IDOS->Lock("RAM:", SHARED_LOCK);
    EXPECT_NE(lock, 0);
    IDOS->UnLock(lock);
}

} // namespace
