// Calls made as a MorphOS program makes them (through the library bases), against the MorphOS tree:
// a base that is NULL or whose library was closed again stops the program with the call's name.
#include <gtest/gtest.h>

#include <proto/asl.h>
#include <proto/dos.h>
#include <proto/exec.h>
#include <proto/locale.h>

// The system's call macros are plain names: exec's Wait() would take over GoogleTest's own Wait().
#undef Wait

namespace standin {
void reset();
}

// The program's own bases, as a MorphOS program defines them.
struct LocaleBase *LocaleBase = nullptr;
struct Library *AslBase = nullptr;

namespace {

class MorphosCallsDeathTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        standin::reset();
        LocaleBase = nullptr;
        AslBase = nullptr;
    }
};

TEST_F(MorphosCallsDeathTest, CallsThroughBasesNotOpenedStopTheProgram)
{
    EXPECT_DEATH(OpenLocale(nullptr), "OpenLocale\\(\\) called while LocaleBase is NULL: locale.library was not opened");
    EXPECT_DEATH(AllocAslRequest(ASL_FileRequest, nullptr), "AllocAslRequest\\(\\) called while AslBase is NULL");

    LocaleBase = (struct LocaleBase *)OpenLibrary("locale.library", 0);
    ASSERT_NE(LocaleBase, nullptr);
    struct Locale *locale = OpenLocale(nullptr);
    EXPECT_NE(locale, nullptr);
    CloseLocale(locale);
    CloseLibrary((struct Library *)LocaleBase);
    EXPECT_DEATH(OpenLocale(nullptr), "OpenLocale\\(\\) called after locale.library was closed");

    BPTR lock = Lock("RAM:", SHARED_LOCK);
    EXPECT_NE(lock, 0);
    UnLock(lock);
    DOSBase = nullptr;
    EXPECT_DEATH(Lock("RAM:", SHARED_LOCK), "Lock\\(\\) called while DOSBase is NULL");
}

} // namespace
