// Loaded into the tests that run under qemu-user. QProcess starts a program with
// clone(CLONE_PIDFD), which qemu-user turns down with EINVAL ("fork failure")
// although the host kernel has it. Answering Qt's probe for pidfd support with
// ENOSYS makes Qt start programs with plain fork(), which qemu-user runs.
#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <dlfcn.h>
#include <sched.h>
#include <sys/syscall.h>
#include <sys/wait.h>

#ifndef P_PIDFD
#define P_PIDFD 3
#endif
#ifndef CLONE_PIDFD
#define CLONE_PIDFD 0x1000
#endif

namespace {
// The programs a test starts (mosquitto, the simulator) are host programs:
// the variable must not reach them.
[[gnu::constructor]] void forgetPreload()
{
    unsetenv("LD_PRELOAD");
}
} // namespace

extern "C" long syscall(long number, ...)
{
    va_list list;
    va_start(list, number);
    long args[6];
    for (long &arg : args)
        arg = va_arg(list, long);
    va_end(list);
    if ((number == SYS_waitid && args[0] == P_PIDFD) ||
        (number == SYS_clone && (args[0] & CLONE_PIDFD))) {
        errno = ENOSYS;
        return -1;
    }
    using Syscall = long (*)(long, ...);
    static const auto next = reinterpret_cast<Syscall>(dlsym(RTLD_NEXT, "syscall"));
    return next(number, args[0], args[1], args[2], args[3], args[4], args[5]);
}
