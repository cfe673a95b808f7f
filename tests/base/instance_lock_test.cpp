// One application per installation folder: the lock file is held for the life of the
// process that took it, and a later application learns who holds it.
#include "base/instance_lock.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace talvex;
using namespace talvex::testing;

namespace {

TEST(InstanceLock, TheFirstHoldsTheFolderAndASecondIsToldWho) {
    ScratchDir folder;
    {
        const InstanceLock first(folder.path());
        EXPECT_TRUE(first.held());
        const InstanceLock second(folder.path());
        EXPECT_FALSE(second.held());
        EXPECT_EQ(second.owner(), static_cast<long>(::getpid()));
    }
    EXPECT_TRUE(InstanceLock(folder.path()).held()) << "the first one has ended";
}

// Another process holds the folder: it is named while it runs, and the folder is free as
// soon as it ends, killed without a chance to tidy up.
TEST(InstanceLock, IsHeldForTheLifeOfTheProcess) {
    ScratchDir folder;
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t holder = ::fork();
    if (holder == 0) {
        const InstanceLock lock(folder.path());
        const char byte = lock.held() ? 1 : 0;
        (void)!::write(ready[1], &byte, 1);
        ::pause();
        ::_exit(0);
    }
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    EXPECT_EQ(byte, 1);
    {
        const InstanceLock second(folder.path());
        EXPECT_FALSE(second.held());
        EXPECT_EQ(second.owner(), static_cast<long>(holder));
    }
    // The holder's line names another computer: its process number means nothing here.
    write_bytes(folder / InstanceLockName, "4242 another-computer\n");
    {
        const InstanceLock second(folder.path());
        EXPECT_FALSE(second.held());
        EXPECT_EQ(second.owner(), 0);
    }
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    EXPECT_TRUE(InstanceLock(folder.path()).held());
    ::close(ready[0]);
    ::close(ready[1]);
}

} // namespace
