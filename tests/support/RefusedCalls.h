#pragma once
// System calls refused to the calling process from now on, as a file system
// or a kernel that lacks them refuses them: a seccomp filter that answers
// the named calls with an error number, and lets every other call through.
// For a child process of a test (a filter cannot be lifted again):
//     qxtest::refuseCalls({{SYS_fchmod, ENOSYS}});
//     // only where argument 2 has one of those bits (O_TMPFILE holds O_DIRECTORY's
//     // bit too, which alone would refuse every folder's open):
//     qxtest::refuseCalls({{SYS_openat, EOPNOTSUPP, 2, unsigned(O_TMPFILE & ~O_DIRECTORY)}});
//     qxtest::refuseCalls({{SYS_pread64, qxtest::kKillProcess}});      // the process killed at its next pread()
// Unprivileged: no_new_privs is set first, as the kernel asks. Every thread
// of the process is bound.

#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstddef>
#include <vector>

namespace qxtest {

// In place of an error number: the process is killed (SIGSYS) at the call,
// as kill -9 would end it there.
inline constexpr int kKillProcess = -1;

struct RefusedCall {
    int number;             // SYS_...
    int errorNumber;        // what the call returns
    int argument = -1;      // with flags: the argument they are looked for in
    unsigned int flags = 0;  // refused only where one of these bits is set (low 32 bits)
};

inline bool refuseCalls(const std::vector<RefusedCall>& calls)
{
#if defined(__x86_64__)
    constexpr unsigned int kArchitecture = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
    constexpr unsigned int kArchitecture = AUDIT_ARCH_AARCH64;
#else
    return false;
#endif
    const auto load = [](std::size_t offset) { return sock_filter BPF_STMT(BPF_LD | BPF_W | BPF_ABS, unsigned(offset)); };
    const auto give = [](unsigned int what) { return sock_filter BPF_STMT(BPF_RET | BPF_K, what); };
    std::vector<sock_filter> program{
        load(offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kArchitecture, 1, 0),
        give(SECCOMP_RET_ALLOW),
    };
    for (const RefusedCall& call : calls) {
        const sock_filter refusal = call.errorNumber == kKillProcess
                                        ? give(SECCOMP_RET_KILL_PROCESS)
                                        : give(SECCOMP_RET_ERRNO | (unsigned(call.errorNumber) & SECCOMP_RET_DATA));
        program.push_back(load(offsetof(seccomp_data, nr)));
        if (call.argument < 0) {
            program.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, unsigned(call.number), 0, 1));
            program.push_back(refusal);
        } else {
            // Little-endian: the low half of the argument comes first.
            program.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, unsigned(call.number), 0, 3));
            program.push_back(load(offsetof(seccomp_data, args) + sizeof(__u64) * std::size_t(call.argument)));
            program.push_back(BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, call.flags, 0, 1));
            program.push_back(refusal);
        }
    }
    program.push_back(give(SECCOMP_RET_ALLOW));
    sock_fprog filter{static_cast<unsigned short>(program.size()), program.data()};
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0
           && ::syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, SECCOMP_FILTER_FLAG_TSYNC, &filter) == 0;
}

}  // namespace qxtest
